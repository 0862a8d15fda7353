#include "kmx2/wmf/CWMAFormat.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/stringConv.h"

#include <cmath>
#include <cstdlib>

namespace kmx2::wmf {

using namespace ::wmf;
using tessel::String;

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

CWMAFormat::CWMAFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                       int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample),
      m_codecName(u"Windows Media Audio 9") {}

CWMAFormat::~CWMAFormat() {
    try {
        close();
    } catch (const tessel::CException&) {
    }
}

bool CWMAFormat::isOpened() {
    return m_writer != nullptr;
}

void CWMAFormat::logWithUri(const char16_t* format) {
    tessel::CStringFormat text(format);
    text.pushString(m_uri->toString());
    logText(2, text.getString());
}

void CWMAFormat::checkResult(HRESULT result, const char16_t* message, int32_t number) {
    if (result >= 0)
        return;
    if (isOpened()) {
        // The writer being given up is not completed.
        m_writer.reset();
    }
    tessel::CStringFormat base(message);
    base.pushString(m_uri->toString());
    tessel::CStringFormat text(u"%s - result: %d line: %d");
    text.pushString(base.getString()).pushInt(result).pushInt(number);
    logText(2, text.getString());
    if (result == E_ACCESSDENIED)
        throw tessel::CFileAccessDeniedError(*m_uri);
    throw common::CKMXError(text.getString());
}

HRESULT CWMAFormat::findCodecIndex(ICodecInfo* codecs, const std::u16string& wanted, uint32_t* index) {
    uint32_t count = 0;
    if (HRESULT hr = codecs->getCodecInfoCount(EMediaType::eAudio, &count); hr < 0)
        return hr;
    for (uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        if (HRESULT hr = codecs->getCodecName(EMediaType::eAudio, i, &name); hr < 0)
            return hr;
        if (name.compare(0, wanted.size(), wanted) != 0)
            continue;
        size_t position = wanted.size();
        if (position < name.size()) {
            const char16_t taken = name[position++];
            if (taken == u'.') {
                while (position < name.size()) {
                    const char16_t c = name[position++];
                    if (!isDigit(c))
                        break;
                }
            }
        }
        if (position == name.size()) {
            *index = i;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CWMAFormat::findCodecFormat(ICodecInfo* codecs, uint32_t codec, int32_t nominalBitRate, double quality,
                                    int32_t channels, int32_t sampleRate, SCodecFormat* format) {
    bool vbr = quality > 0.0;
    HRESULT hr = codecs->setCodecEnumerationSetting(EMediaType::eAudio, codec, u"_VBRENABLED", vbr ? 1 : 0);
    if (hr == NS_E_UNSUPPORTED_PROPERTY)
        vbr = false;
    else if (hr < 0)
        return hr;
    if (hr = codecs->setCodecEnumerationSetting(EMediaType::eAudio, codec, u"_PASSESUSED", 1); hr < 0)
        return hr;
    uint32_t count = 0;
    if (hr = codecs->getCodecFormatCount(EMediaType::eAudio, codec, &count); hr < 0)
        return hr;
    const int64_t wantedQuality = int64_t(std::trunc(quality * 100));
    bool found = false;
    SCodecFormat best;
    int64_t bestDistance = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t bitRate = 0;
        if (codecs->getCodecFormatBitrate(EMediaType::eAudio, codec, i, &bitRate) < 0)
            continue;
        SCodecFormat candidate;
        if (hr = codecs->getCodecFormatMediaType(EMediaType::eAudio, codec, i, &candidate); hr < 0)
            return hr;
        if (!candidate.waveFormatEx)
            continue;
        const int64_t distance = vbr ? std::llabs(int64_t(candidate.wave.avgBytesPerSec & 0xFF) - wantedQuality)
                                     : std::llabs(int64_t(bitRate) - int64_t(nominalBitRate));
        const int64_t r = candidate.wave.samplesPerSec, b = best.wave.samplesPerSec, w = sampleRate;
        bool better = !found || distance < bestDistance;
        if (found && distance == bestDistance) {
            if (candidate.wave.channels > best.wave.channels && candidate.wave.channels <= channels)
                better = true;
            else if (candidate.wave.channels == best.wave.channels &&
                     ((r > b && (r <= w || b < w)) || (r < b && r >= w)))
                better = true;
        }
        if (better) {
            best = candidate;
            best.bitRate = bitRate;
            bestDistance = distance;
            found = true;
        }
    }
    if (!found)
        return E_FAIL;
    *format = best;
    return S_OK;
}

HRESULT CWMAFormat::createProfile() {
    std::unique_ptr<ICodecInfo> codecs = createCodecInfo();
    m_profile = SProfile();
    m_profile.name = u"Velmora Custom Profile";
    m_profile.description = u"Velmora Custom Profile";
    uint32_t codec = 0;
    const String wide = tessel::toUTF16(m_codecName);
    const std::u16string wanted(reinterpret_cast<const char16_t*>(wide->getData()),
                                size_t(wide->getByteLength() / 2));
    if (HRESULT hr = findCodecIndex(codecs.get(), wanted, &codec); hr < 0)
        return hr;
    SStreamConfig config;
    if (HRESULT hr = findCodecFormat(codecs.get(), codec, m_nominalBitRate, m_quality, m_channels, m_sampleRate,
                                     &config.format);
        hr < 0)
        return hr;
    config.bitRate = uint32_t(std::max(m_nominalBitRate, 0));
    config.vbr = m_quality > 0.0;
    if (config.vbr) {
        config.vbrQuality = uint32_t(std::trunc(m_quality * 100));
        config.peakBitRate = 0;
        config.peakBufferWindow = 0;
    }
    m_profile.streams.push_back(config);
    return S_OK;
}

void CWMAFormat::open() {
    logOpening(u"CWMAFormat: trying to open %s");
    m_time = 0.0;
    m_audioInputIndex = -1;
    const HRESULT profileResult = createProfile();
    if (profileResult < 0)
        m_profile.streams.clear();
    SWaveFormat input;
    input.formatTag = 1;
    input.channels = uint16_t(m_channels);
    input.samplesPerSec = uint32_t(m_sampleRate);
    input.blockAlign = uint16_t(m_channels * m_bytesPerSample);
    input.avgBytesPerSec = uint32_t(m_sampleRate) * input.blockAlign;
    input.bitsPerSample = 16;

    std::unique_ptr<CWriter> writer;
    const HRESULT created = createWriter(&writer);
    checkResult(created, u"CWMAFormat: error CreateWriter (%s)", 166);
    m_writer = std::move(writer);
    checkResult(m_writer->setProfile(m_profile), u"CWMAFormat: error SetProfile (%s)", 178);
    uint32_t inputs = 0;
    checkResult(m_writer->getInputCount(&inputs), u"CWMAFormat: error GetInputCount (%s)", 181);
    for (uint32_t i = 0; i < inputs; ++i) {
        EMediaType type = EMediaType::eVideo;
        checkResult(m_writer->getInputType(i, &type), u"CWMAFormat: error GetType (%s)", 192);
        if (type == EMediaType::eAudio && m_audioInputIndex < 0) {
            m_audioInputIndex = int32_t(i);
            checkResult(m_writer->setInputFormat(i, input), u"CWMAFormat: error SetInputProps (%s)", 212);
        }
    }
    if (m_audioInputIndex < 0)
        checkResult(E_FAIL, u"CWMAFormat: error finding audioinputindex (%s)", 221);
    const String path = tessel::getSystem()->toNativePath(*m_uri, false);
    const String bytes = tessel::toUTF8(path);
    const std::string file(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
    checkResult(m_writer->setOutputFilename(file), u"CWMAFormat: error SetOutputFilename (%s)", 225);
    checkResult(m_writer->beginWriting(), u"CWMAFormat: error BeginWriting (%s)", 229);
}

void CWMAFormat::close() {
    if (!m_writer)
        return;
    std::unique_ptr<CWriter> writer = std::move(m_writer);
    const HRESULT result = writer->endWriting();
    writer.reset();
    if (result < 0) {
        tessel::CStringFormat text(u"CWMAFormat: error EndWriting (%s) - result: %d");
        text.pushString(m_uri->toString()).pushInt(result);
        logText(2, text.getString());
        throw common::CKMXError(text.getString());
    }
}

int64_t CWMAFormat::getEstimatedSizeBytes(double duration) {
    return int64_t(m_nominalBitRate / 8) * int64_t(duration) + 45000;
}

void CWMAFormat::setAudioQuality(double quality) {
    m_quality = quality;
}

void CWMAFormat::setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) {
    m_nominalBitRate = nominal;
    m_minimumBitRate = minimum;
    m_maximumBitRate = maximum;
}

void CWMAFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    if (!isOpened())
        throw common::CKMXError(u"CWMAFormat: writeAudioChunk failed (format not open)");
    if (!chunk)
        return;
    const int32_t size = chunk->getSize();
    const HRESULT result = m_writer->writeSample(uint32_t(m_audioInputIndex), int64_t(std::trunc(m_time * 10000000.0)),
                                                 chunk->getData(), uint32_t(std::max(size, 0)));
    if (result < 0) {
        logWithUri(u"CWMAFormat: error WriteSample (%s)");
        tessel::CStringFormat text(u"CWMAFormat: error WriteSample (%s) - result: %d");
        text.pushString(m_uri->toString()).pushInt(result);
        throw common::CKMXError(text.getString());
    }
    m_time += double(size) / (double(m_sampleRate) * m_channels * m_bytesPerSample);
}

} // namespace kmx2::wmf
