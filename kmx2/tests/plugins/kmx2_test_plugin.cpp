// A working plug-in: lists "TST" and "Mp3" for audio sources and opens any ".tst" URI as
// one second of 44.1 kHz stereo silence. Its object reports to the context's log whether
// its library is still loaded when it goes.
#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/common/CPluginExtensions.h"
#include "kmx2/common/IAudioSource.h"
#include "kmx2/common/IKMXContext.h"
#include "kmx2/common/IKMXPlugin.h"
#include "kmx2/common/pluginExport.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IString.h"

#include <dlfcn.h>

using namespace kmx2::common;
using tessel::P;
using tessel::String;

namespace {

class CSilenceSource : public tessel::CObject, public virtual IAudioSource {
public:
    explicit CSilenceSource(tessel::IURI* uri) : m_uri(uri) {}
    bool isOpened() override { return m_open; }
    void open() override { m_open = true; }
    void close() override { m_open = false; }
    void skipToTime(double) override {}
    double getDuration() override { return 1.0; }
    int32_t getBufferStatus() override { return 100; }
    bool isEOF() override { return m_done; }
    void setStartTime(double) override {}
    double getStartTime() override { return 0; }
    P<tessel::IURI> getURI() override { return m_uri; }
    bool isLicenceFree() override { return true; }
    String getPluginName() override { return u"kmx2_test_plugin"; }
    P<IAudioStreamInfos> getAudioStreamInfos() override { return nullptr; }
    void setAudioStream(int32_t) override {}
    P<kmx2::audio::IAudioChunk> getNextAudioChunk() override {
        if (m_done)
            return nullptr;
        m_done = true;
        P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(44100 * 4);
        block->fill(0);
        return tessel::make<kmx2::audio::CAudioChunk>(0.0, block);
    }
    int32_t getSampleRate() override { return 44100; }
    int32_t getChannelCount() override { return 2; }
    int32_t getBytesPerSample() override { return 2; }
    int32_t getChannelConfiguration() override { return 3; }

private:
    P<tessel::IURI> m_uri;
    bool m_open = false;
    bool m_done = false;
};

class CTestPlugin : public tessel::CObject, public virtual IKMXPlugin {
public:
    explicit CTestPlugin(IKMXContext* context) : m_log(context ? context->getLogManager() : nullptr) {}
    ~CTestPlugin() override {
        if (!m_log)
            return;
        Dl_info info{};
        void* self = nullptr;
        if (dladdr(reinterpret_cast<void*>(&kmx2_pluginIsAvailableMarker), &info) && info.dli_fname)
            self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        m_log->logText(0, self ? u"test plugin released while its library was loaded"
                               : u"test plugin released without its library");
        if (self)
            dlclose(self);
    }
    static void kmx2_pluginIsAvailableMarker() {}

    String getPluginName() override { return u"kmx2_test_plugin"; }
    int32_t getValidTypes() override { return 2; }
    P<IPluginExtensions> getValidExtensions(int32_t types) override {
        P<CPluginExtensions> extensions = tessel::make<CPluginExtensions>();
        if (types & 2) {
            extensions->add(u"TST");
            extensions->add(u"Mp3");
        }
        return extensions;
    }
    P<ISource> tryCreateSource(tessel::IURI* uri, int32_t types, bool, const SSourceParams*) override {
        if (!(types & 2) || !uri || !uri->isExtension(u".tst"))
            return nullptr;
        return tessel::make<CSilenceSource>(uri);
    }
    P<IFormat> tryCreateFormat(tessel::IURI*, int32_t, bool, const SFormatParams*) override { return nullptr; }
    P<tessel::IBase> tryCreateMuxer(tessel::IURI*, const SMuxerParams*) override { return nullptr; }

private:
    P<ILogManager> m_log;
};

} // namespace

KMX2_PLUGIN_EXPORT P<IKMXPlugin>* kmx2_pluginCreate(P<IKMXPlugin>* slot, IKMXContext* context) {
    slot->adoptObject(new CTestPlugin(context));
    return slot;
}

KMX2_PLUGIN_EXPORT bool kmx2_pluginIsAvailable(ILogManager* log) {
    if (log)
        log->logText(2, u"kmx2_test_plugin: availability asked");
    return true;
}
