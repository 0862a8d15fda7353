#pragma once

// The calls of a Windows Media writer that the WMA writer makes, over libavformat's "asf"
// muxer and libavcodec's "wmav2" encoder. Results are HRESULT-like codes: negative means
// failure. The codec list and each codec's formats are fixed tables, so choosing a format
// depends on nothing but the request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wmf {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
constexpr HRESULT NS_E_UNSUPPORTED_PROPERTY = HRESULT(0xC00D0BCDu);
// A file-system error of errno e, as Windows reports them.
constexpr HRESULT fromErrno(int e) {
    return HRESULT(0x80070000u | (uint32_t(e) & 0xFFFFu));
}

enum class EMediaType { eAudio, eVideo };

// The PCM description of a stream, as WAVEFORMATEX holds it.
struct SWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// One format of a codec: its bit rate and its media type.
struct SCodecFormat {
    EMediaType majorType = EMediaType::eAudio;
    // True when the media type carries a wave format.
    bool waveFormatEx = true;
    SWaveFormat wave;
    uint32_t bitRate = 0;
    // In variable-bit-rate formats the low byte of the average bytes per second is the
    // quality, 0 to 100.
    bool vbr = false;
};

// What the codecs of the platform offer.
class ICodecInfo {
public:
    virtual ~ICodecInfo() = default;
    virtual HRESULT getCodecInfoCount(EMediaType type, uint32_t* count) = 0;
    virtual HRESULT getCodecName(EMediaType type, uint32_t codec, std::u16string* name) = 0;
    // "_VBRENABLED" (0 or 1) and "_PASSESUSED"; NS_E_UNSUPPORTED_PROPERTY for a codec without VBR.
    virtual HRESULT setCodecEnumerationSetting(EMediaType type, uint32_t codec, const std::u16string& name,
                                               uint32_t value) = 0;
    virtual HRESULT getCodecFormatCount(EMediaType type, uint32_t codec, uint32_t* count) = 0;
    virtual HRESULT getCodecFormatBitrate(EMediaType type, uint32_t codec, uint32_t format, uint32_t* bitRate) = 0;
    virtual HRESULT getCodecFormatMediaType(EMediaType type, uint32_t codec, uint32_t format, SCodecFormat* out) = 0;
};

// The platform's codecs: "Windows Media Audio 9.2", encoded by wmav2.
std::unique_ptr<ICodecInfo> createCodecInfo();

// The bit rate of the table format that comes nearest a quality of 0 to 100; wmav2 knows
// only constant bit rates.
uint32_t bitRateForQuality(uint32_t quality, uint32_t channels);

// A profile with at most one audio stream.
struct SStreamConfig {
    uint32_t bitRate = 0;
    SCodecFormat format;
    bool vbr = false;
    uint32_t vbrQuality = 0;
    uint32_t peakBitRate = 0;
    uint32_t peakBufferWindow = 0;
};

struct SProfile {
    std::u16string name;
    std::u16string description;
    std::vector<SStreamConfig> streams;
};

// Writes an ASF file of one audio stream from interleaved 16-bit PCM samples.
class CWriter {
public:
    CWriter();
    ~CWriter();
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;

    HRESULT setProfile(const SProfile& profile);
    HRESULT getInputCount(uint32_t* count);
    HRESULT getInputType(uint32_t input, EMediaType* type);
    // The PCM the samples of that input will hold.
    HRESULT setInputFormat(uint32_t input, const SWaveFormat& format);
    // A UTF-8 path of the local file system.
    HRESULT setOutputFilename(const std::string& path);
    // Creates the file and writes the header; E_ACCESSDENIED when the folder refuses it.
    HRESULT beginWriting();
    // A block of PCM frames of the input's format, stamped in 100-nanosecond units.
    HRESULT writeSample(uint32_t input, int64_t time, const void* data, uint32_t size);
    // Encodes what is buffered and completes the file.
    HRESULT endWriting();

private:
    struct SState;
    std::unique_ptr<SState> m_state;
};

HRESULT createWriter(std::unique_ptr<CWriter>* writer);

} // namespace wmf
