#pragma once

#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/common/CKMXError.h"
#include "kmx2/common/CPluginExtensions.h"
#include "kmx2/common/IAudioSource.h"
#include "kmx2/common/IKMXPlugin.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <functional>
#include <string>
#include <vector>

namespace kmx2test {

using tessel::P;
using tessel::String;

inline std::string utf8(const String& text) {
    if (!text.get() || text->isNull())
        return {};
    String bytes = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

inline String text(const std::string& utf8Text) {
    return tessel::fromUTF8(utf8Text.data(), int32_t(utf8Text.size()));
}

// What the mocks were asked, in order, as short lines such as "A:source 2 true 44100/2/2".
using Events = std::vector<std::string>;

// An audio source that delivers whatever its producer function gives, and records calls.
class CMockSource : public tessel::CObject, public virtual kmx2::common::IAudioSource {
public:
    CMockSource(std::string name, Events* events, bool opens, int32_t rate = 44100, int32_t channels = 2,
                int32_t bytes = 2)
        : m_name(std::move(name)), m_events(events), m_opens(opens), m_rate(rate), m_channels(channels),
          m_bytes(bytes) {}
    ~CMockSource() override {
        if (m_events)
            m_events->push_back(m_name + ":released");
    }

    // Returns the next chunk; sets `eof` when the source has reached its end.
    std::function<P<kmx2::audio::IAudioChunk>(bool& eof)> produce;

    bool isOpened() override { return m_open; }
    void open() override {
        record("open");
        m_open = m_opens;
    }
    void close() override {
        record("close");
        m_open = false;
    }
    void skipToTime(double) override {}
    double getDuration() override { return 0; }
    int32_t getBufferStatus() override { return 100; }
    bool isEOF() override { return m_eof; }
    void setStartTime(double) override {}
    double getStartTime() override { return 0; }
    P<tessel::IURI> getURI() override { return nullptr; }
    bool isLicenceFree() override { return true; }
    String getPluginName() override { return text(m_name); }
    P<kmx2::common::IAudioStreamInfos> getAudioStreamInfos() override { return nullptr; }
    void setAudioStream(int32_t) override {}
    P<kmx2::audio::IAudioChunk> getNextAudioChunk() override {
        if (!produce)
            return nullptr;
        return produce(m_eof);
    }
    int32_t getSampleRate() override { return m_rate; }
    int32_t getChannelCount() override { return m_channels; }
    int32_t getBytesPerSample() override { return m_bytes; }
    int32_t getChannelConfiguration() override { return m_channels == 2 ? 3 : 0; }

private:
    void record(const char* what) {
        if (m_events)
            m_events->push_back(m_name + ":" + what);
    }

    std::string m_name;
    Events* m_events;
    bool m_opens;
    bool m_open = false;
    bool m_eof = false;
    int32_t m_rate, m_channels, m_bytes;
};

// A source of no media kind at all.
class CPlainSource : public tessel::CObject, public virtual kmx2::common::ISource {
public:
    bool isOpened() override { return m_open; }
    void open() override { m_open = true; }
    void close() override { m_open = false; }
    void skipToTime(double) override {}
    double getDuration() override { return 0; }
    int32_t getBufferStatus() override { return 100; }
    bool isEOF() override { return true; }
    void setStartTime(double) override {}
    double getStartTime() override { return 0; }
    P<tessel::IURI> getURI() override { return nullptr; }
    bool isLicenceFree() override { return true; }
    String getPluginName() override { return u"plain"; }

private:
    bool m_open = false;
};

class CMockFormat : public tessel::CObject, public virtual kmx2::common::IFormat {
public:
    bool isOpened() override { return false; }
    void open() override {}
    void close() override {}
    P<tessel::IURI> getURI() override { return nullptr; }
    bool isLicenceFree() override { return true; }
    String getPluginName() override { return u"mock"; }
    int64_t getEstimatedSizeBytes(double) override { return 0; }
};

struct MockSpec {
    std::string name;
    std::vector<std::u16string> extensions;
    bool createsSource = true;
    bool opens = true;
    bool throws = false;
    bool plainSource = false;
    bool createsFormat = true;
};

// A plug-in object living in the test program, registered with a handler directly.
class CMockPlugin : public tessel::CObject, public virtual kmx2::common::IKMXPlugin {
public:
    CMockPlugin(MockSpec spec, Events* events) : m_spec(std::move(spec)), m_events(events) {}

    String getPluginName() override { return text(m_spec.name); }
    int32_t getValidTypes() override { return 2 | 16 | 64; }
    P<kmx2::common::IPluginExtensions> getValidExtensions(int32_t) override {
        P<kmx2::common::CPluginExtensions> list = tessel::make<kmx2::common::CPluginExtensions>();
        for (const std::u16string& extension : m_spec.extensions)
            list->add(String(extension.c_str()));
        return list;
    }
    P<kmx2::common::ISource> tryCreateSource(tessel::IURI*, int32_t types, bool dontClose,
                                             const SSourceParams* params) override {
        m_events->push_back(m_spec.name + ":source " + std::to_string(types) + (dontClose ? " true " : " false ") +
                            std::to_string(params->sampleRate) + "/" + std::to_string(params->channelCount) + "/" +
                            std::to_string(params->bytesPerSample));
        lastSourceParams = *params;
        if (m_spec.throws)
            throw kmx2::common::CKMXError(u"broken decoder");
        if (!m_spec.createsSource)
            return nullptr;
        if (m_spec.plainSource)
            return tessel::make<CPlainSource>();
        return tessel::make<CMockSource>(m_spec.name + ".source", m_events, m_spec.opens);
    }
    P<kmx2::common::IFormat> tryCreateFormat(tessel::IURI*, int32_t types, bool dontClose,
                                             const SFormatParams* params) override {
        m_events->push_back(m_spec.name + ":format " + std::to_string(types) + (dontClose ? " true" : " false"));
        lastFormatParams = *params;
        if (m_spec.throws)
            throw kmx2::common::CKMXError(u"broken encoder");
        if (!m_spec.createsFormat)
            return nullptr;
        return tessel::make<CMockFormat>();
    }
    P<tessel::IBase> tryCreateMuxer(tessel::IURI*, const SMuxerParams*) override {
        m_events->push_back(m_spec.name + ":muxer");
        return m_spec.createsFormat ? P<tessel::IBase>(tessel::make<CMockFormat>()) : nullptr;
    }

    SSourceParams lastSourceParams{};
    SFormatParams lastFormatParams{};

private:
    MockSpec m_spec;
    Events* m_events;
};

// `count` stereo 16-bit frames whose samples count up from `first`.
inline P<tessel::IMemoryBlock> countingFrames(int32_t first, int32_t count) {
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(count * 4);
    auto* samples = reinterpret_cast<int16_t*>(block->getData());
    for (int32_t i = 0; i < count * 2; ++i)
        samples[i] = int16_t(first * 2 + i);
    return block;
}

} // namespace kmx2test
