#pragma once

#include "kmx2/common/CAudioFormatBase.h"

#include <FLAC/stream_encoder.h>

namespace kmx2::flac {

// A FLAC file from interleaved PCM through libFLAC's stream encoder; the encoder writes,
// seeks and asks the position through the callbacks below and completes the stream header
// at `close`.
class CFLACFormat : public common::CAudioFormatBase {
public:
    CFLACFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
                int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~CFLACFormat() override;

    bool isOpened() override;
    void open() override;
    // CKMXError when the encoder cannot finish or the stream fails.
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    void setAudioQuality(double quality) override;
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    // CKMXError "error during FLAC encoding" when not open; CKMXError when the encoder
    // refuses the data.
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

    static FLAC__StreamEncoderWriteStatus writeHandler(const FLAC__StreamEncoder* encoder, const FLAC__byte buffer[],
                                                       size_t bytes, uint32_t samples, uint32_t currentFrame,
                                                       void* clientData);
    static FLAC__StreamEncoderSeekStatus seekHandler(const FLAC__StreamEncoder* encoder,
                                                     FLAC__uint64 absoluteByteOffset, void* clientData);
    static FLAC__StreamEncoderTellStatus tellHandler(const FLAC__StreamEncoder* encoder,
                                                     FLAC__uint64* absoluteByteOffset, void* clientData);

private:
    void logWithUri(const char16_t* format, const tessel::String* extra = nullptr);
    void deleteEncoder();

    tessel::P<tessel::ISeekableIOStream> m_stream;
    bool m_finished = false;
    FLAC__StreamEncoder* m_encoder = nullptr;
    // Why the last callback failed, for the error the caller gets.
    tessel::String m_callbackError;
};

} // namespace kmx2::flac
