#pragma once

#include "kmx2/audio/IAudioChunk.h"
#include "kmx2/common/IAudioSource.h"
#include "kmx2/common/IKMXContext.h"
#include "tessel/CBufferedIOStream.h"
#include "tessel/CObject.h"

namespace kmx2::common {

// Reads an opened audio source in chunks of a chosen number of frames, time-stamped by
// the frames already delivered.
class CSampleReader : public tessel::CObject {
public:
    CSampleReader(IKMXContext* context, IAudioSource* source);
    // Closes the source when it is still open.
    ~CSampleReader() override;
    CSampleReader(const CSampleReader&) = delete;
    CSampleReader& operator=(const CSampleReader&) = delete;

    // At most `frames` frames, or none at the end.
    tessel::P<audio::IAudioChunk> readChunk(int32_t frames);
    bool hasMore();

private:
    int32_t m_frameSize;
    tessel::P<IAudioSource> m_source;
    tessel::P<tessel::CBufferedIOStream> m_buffer;
    tessel::P<IKMXContext> m_context;
    int64_t m_framesDelivered = 0;
};

} // namespace kmx2::common
