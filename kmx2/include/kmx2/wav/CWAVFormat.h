#pragma once

#include "kmx2/common/CAudioFormatBase.h"
#include "tessel/IMutex.h"
#include "tessel/IStreamMarker.h"

namespace kmx2::wav {

// A canonical PCM RIFF/WAVE file: a 44-byte header, then the chunks' bytes unchanged. The
// two size fields are written as zero and patched at `close`. Its own lock makes open,
// close, the open test and writing mutually exclusive, so one thread may close while
// another writes.
class CWAVFormat : public common::CAudioFormatBase {
public:
    CWAVFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
               int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~CWAVFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    void setAudioQuality(double quality) override;
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    // CKMXError when not open, when the stream fails, or when the data would no longer fit
    // the header's 32-bit sizes.
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

private:
    void closeLocked();

    tessel::P<tessel::ISeekableIOStream> m_stream;
    double m_quality = -1.0;
    int32_t m_nominalBitRate = -1, m_minimumBitRate = -1, m_maximumBitRate = -1;
    int64_t m_dataStart = 0;
    int64_t m_dataSize = 0;
    bool m_finished = false;
    tessel::P<tessel::IStreamMarker> m_riffSizeMarker;
    tessel::P<tessel::IStreamMarker> m_dataSizeMarker;
    bool m_opened = false;
    tessel::P<tessel::IMutex> m_lock;
};

} // namespace kmx2::wav
