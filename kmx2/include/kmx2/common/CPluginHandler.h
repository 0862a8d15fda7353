#pragma once

#include "kmx2/common/IKMXContext.h"
#include "kmx2/common/IPluginHandler.h"
#include "tessel/CObject.h"
#include "tessel/CThreadSafeList.h"
#include "tessel/IMutex.h"

#include <vector>

namespace kmx2::common {

// Keeps the loaded plug-ins in load order. Opening and creating ask first the plug-in the
// context remembers for the type and URI, then every plug-in whose extensions for the type
// hold the URI's, and run under the handler's lock.
class CPluginHandler : public tessel::CObject, public virtual IPluginHandler {
public:
    // Loads the plug-ins the context names, or "kmx2_ffmpeg", "kmx2_dsgraph" and
    // "kmx2_decmpa" when it names none; those that fail are skipped.
    CPluginHandler(IKMXContext* context, bool boxed, tessel::CThreadSafeList<tessel::IURI>* logFileList);
    ~CPluginHandler() override;
    CPluginHandler(const CPluginHandler&) = delete;
    CPluginHandler& operator=(const CPluginHandler&) = delete;

    static tessel::P<IPluginHandler> create(IKMXContext* context, bool boxed,
                                            tessel::CThreadSafeList<tessel::IURI>* logFileList);
    static bool isPluginAvailable(const tessel::String& name, ILogManager* log);
    // The library file of a plug-in name in the program's folder, or none for a name that
    // is no plain file name.
    static tessel::P<tessel::IURI> getPluginFile(const tessel::String& name);

    virtual void registerPlugin(IKMXPlugin* plugin, IKMXPlugin* listing);

    tessel::P<tessel::IMemoryBlock> getPictureAt(tessel::IURI* uri, double seconds, int32_t* width,
                                                 int32_t* height) override;
    tessel::P<ISource> openSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) override;
    tessel::P<IVideoSource> openVideoSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) override;
    tessel::P<IAudioSource> openAudioSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) override;
    tessel::P<IAudioSource> openAudioSource(tessel::IURI* uri, int32_t sampleRate, int32_t channels,
                                            int32_t bytesPerSample, bool keepOpen) override;
    tessel::P<IFormat> createFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) override;
    tessel::P<IVideoFormat> createVideoFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) override;
    tessel::P<IAudioFormat> createAudioFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) override;
    tessel::P<IAudioFormat> createAudioFormat(tessel::IURI* uri, int32_t sampleRate, int32_t channels,
                                              int32_t bytesPerSample) override;
    tessel::P<tessel::IBase> createMuxer(tessel::IURI* uri, const IKMXPlugin::SMuxerParams* params) override;
    tessel::P<IPluginExtensions> getExtensions(int32_t type) override;
    bool loadPlugin(const tessel::String& name) override;
    bool isBoxed() override;
    int32_t getPluginCount() override;
    tessel::P<IKMXPlugin> getPlugin(int32_t index) override;
    void setVerifyOpen(bool on) override;
    bool isVerifyOpen() override;
    void setProbeCombined(bool on) override;
    bool isProbeCombined() override;

protected:
    tessel::P<ISource> openSource(tessel::IURI* uri, int32_t type, const IKMXPlugin::SSourceParams* params);
    tessel::P<IFormat> createFormat(tessel::IURI* uri, int32_t type, const IKMXPlugin::SFormatParams* params);

private:
    void log(int32_t level, const tessel::String& text);
    // The URI's extension less the context's temporary suffix, without its dot.
    tessel::String extensionOf(tessel::IURI* uri);
    // Whether the listing plug-in of the index lists the extension for the type.
    bool listsExtension(size_t index, int32_t type, const tessel::String& extension);
    void logFailure(const char* verb, tessel::IURI* uri, IKMXPlugin* plugin, const tessel::CException* failure);

    std::vector<tessel::P<IKMXPlugin>> m_plugins;
    std::vector<tessel::P<IKMXPlugin>> m_listingPlugins;
    tessel::P<IKMXContext> m_context;
    tessel::P<tessel::CThreadSafeList<tessel::IURI>> m_logFileList;
    bool m_boxed;
    bool m_verifyOpen = true;
    bool m_probeCombined = false;
    tessel::String m_unused;
    tessel::P<tessel::IMutex> m_lock;
};

} // namespace kmx2::common
