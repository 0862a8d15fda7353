#pragma once

#include "kmx2/common/CAudioFormatBase.h"
#include "wmf/wmf.h"

#include <memory>

namespace kmx2::wmf {

// A Windows Media Audio file through the platform's Windows Media writer: a profile of one
// audio stream of the codec named "Windows Media Audio 9", in the codec's format nearest
// the wanted bit rate (or quality), fed with interleaved 16-bit PCM, one sample per chunk.
class CWMAFormat : public common::CAudioFormatBase {
public:
    CWMAFormat(common::IKMXContext* context, const tessel::String& pluginName, const tessel::String& uriText,
               int32_t sampleRate, int32_t channels, int32_t bytesPerSample);
    ~CWMAFormat() override;

    bool isOpened() override;
    // CKMXError for each failing call, tessel::CFileAccessDeniedError when the output is refused.
    void open() override;
    // Completes the file; CKMXError when that fails.
    void close() override;
    int64_t getEstimatedSizeBytes(double duration) override;
    // Above 0.0: variable bit rate with the quality × 100.
    void setAudioQuality(double quality) override;
    void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) override;
    void writeAudioChunk(audio::IAudioChunk* chunk) override;

    // Seconds of audio written so far: the stamp of the next sample.
    double getWrittenTime() const { return m_time; }

    // The first codec whose name is the wanted one, or it followed by one character, or by
    // "." and a version number; E_FAIL when none is.
    static ::wmf::HRESULT findCodecIndex(::wmf::ICodecInfo* codecs, const std::u16string& wanted, uint32_t* index);
    // The codec's format nearest the bit rate (or, with a quality above 0, the quality byte),
    // ties going to the channels and rate that suit the writer best; E_FAIL when none is.
    static ::wmf::HRESULT findCodecFormat(::wmf::ICodecInfo* codecs, uint32_t codec, int32_t nominalBitRate,
                                          double quality, int32_t channels, int32_t sampleRate,
                                          ::wmf::SCodecFormat* format);

private:
    ::wmf::HRESULT createProfile();
    void checkResult(::wmf::HRESULT result, const char16_t* message, int32_t number);
    void logWithUri(const char16_t* format);

    double m_quality = 0.0;
    int32_t m_nominalBitRate = 160000;
    int32_t m_minimumBitRate = -1;
    int32_t m_maximumBitRate = -1;
    std::unique_ptr<::wmf::CWriter> m_writer;
    ::wmf::SProfile m_profile;
    int32_t m_audioInputIndex = -1;
    tessel::String m_codecName;
    double m_time = 0.0;
};

} // namespace kmx2::wmf
