#pragma once

#include "kmx2/audio/IAudioChunk.h"
#include "kmx2/common/IAudioStreamInfos.h"
#include "kmx2/common/ISource.h"

namespace kmx2::common {

// A source of interleaved little-endian PCM in chunks.
class IAudioSource : public virtual ISource {
public:
    virtual tessel::P<IAudioStreamInfos> getAudioStreamInfos() = 0;
    virtual void setAudioStream(int32_t index) = 0;
    // The next chunk, null at the end.
    virtual tessel::P<audio::IAudioChunk> getNextAudioChunk() = 0;
    virtual int32_t getSampleRate() = 0;
    virtual int32_t getChannelCount() = 0;
    virtual int32_t getBytesPerSample() = 0;
    // The channel layout code of the channel converters.
    virtual int32_t getChannelConfiguration() = 0;
};

} // namespace kmx2::common
