#pragma once

#include "kmx2/common/IKMXPlugin.h"
#include "tessel/CObject.h"
#include "tessel/IDynamicLibrary.h"

namespace kmx2::common {

class IKMXContext;
class ILogManager;

// One plug-in library loaded into this process: stands in for the library's plug-in
// object and keeps the library loaded exactly as long as that object exists.
class CPluginModule : public tessel::CObject, public virtual IKMXPlugin {
public:
    // Loads the library and creates its plug-in; CKMXError when either fails.
    CPluginModule(IKMXContext* context, tessel::IURI* file);
    ~CPluginModule() override;
    CPluginModule(const CPluginModule&) = delete;
    CPluginModule& operator=(const CPluginModule&) = delete;

    tessel::String getPluginName() override;
    int32_t getValidTypes() override;
    tessel::P<IPluginExtensions> getValidExtensions(int32_t types) override;
    tessel::P<ISource> tryCreateSource(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                       const SSourceParams* params) override;
    tessel::P<IFormat> tryCreateFormat(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                       const SFormatParams* params) override;
    tessel::P<tessel::IBase> tryCreateMuxer(tessel::IURI* uri, const SMuxerParams* params) override;

    // Whether the library loads and says it can work here; a library without the
    // availability export can. Never throws for a missing or unloadable file.
    static bool checkAvailable(tessel::IURI* file, ILogManager* log);

private:
    tessel::P<tessel::IURI> m_file;
    tessel::P<IKMXPlugin> m_plugin;
    tessel::P<tessel::IDynamicLibrary> m_library;
};

// A copy of a text made by this program's own code. Texts that a plug-in made may live
// in the plug-in's memory, which goes when its library is unloaded.
tessel::String hostText(const tessel::String& text);

} // namespace kmx2::common
