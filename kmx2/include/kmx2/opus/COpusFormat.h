#pragma once

#include "kmx2/common/CAudioFormatBase.h"
#include "kmx2/samplerateconverter/CSampleRateConverter.h"
#include "tessel/CBufferedIOStream.h"

#include <ogg/ogg.h>

struct OpusEncoder;

namespace kmx2::opus {

// An Ogg Opus file from PCM: the input is resampled to a rate Opus supports, collected
// until a whole 60 ms frame is there, encoded by libopus and framed into pages by libogg.
class COpusFormat : public common::CAudioFormatBase {
public:
    COpusFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
                int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~COpusFormat() override;

    bool isOpened() override;
    void open() override;
    // Encodes what is buffered, completed with silence, as the last packet.
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    void setAudioQuality(double quality) override;
    // Bits per second, clamped to 6000 to 510000; 128000 until set.
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

    int32_t getEncoderSampleRate() const { return m_encoderRate; }
    // Samples per channel in one frame at the encoder's rate.
    int32_t getFrameSamples() const { return m_encoderRate * kFrameMilliseconds / 1000; }
    int32_t getBitRate() const { return m_bitRate; }
    int64_t getGranulePosition() const { return m_granulePosition; }

    static tessel::String getOpusErrorText(int32_t code);
    // The rate libopus encodes at for an input rate.
    static int32_t encoderRateFor(int32_t inputRate);

    static constexpr int32_t kFrameMilliseconds = 60;
    // Each packet advances the 48 kHz granule position by this much, whatever the rate.
    static constexpr int32_t kGranuleStep = kFrameMilliseconds * 48000 / 1000;

private:
    void encodeBufferedSamples(bool final);
    void writePage(const ogg_page& page);
    void logCode(const char16_t* format, int32_t code);
    void destroyEncoder();

    int32_t m_encoderRate;
    int32_t m_bitRate = 128000;
    int64_t m_granulePosition = 0;
    int32_t m_preSkip = 0;
    int32_t m_packetCount = -1;
    tessel::P<tessel::ISeekableIOStream> m_stream;
    tessel::P<tessel::CBufferedIOStream> m_samples;
    tessel::P<samplerateconverter::CSampleRateConverter> m_converter;
    OpusEncoder* m_encoder = nullptr;
    ogg_stream_state m_oggStream{};
    bool m_oggReady = false;
};

} // namespace kmx2::opus
