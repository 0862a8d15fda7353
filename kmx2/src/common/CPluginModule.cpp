#include "kmx2/common/CPluginModule.h"

#include "kmx2/common/CKMXError.h"
#include "kmx2/common/CPluginExtensions.h"
#include "kmx2/common/IKMXContext.h"
#include "tessel/CStringFormat.h"
#include "tessel/IDynamicLibraryLoader.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/stringConv.h"

namespace kmx2::common {

using tessel::P;
using tessel::String;

namespace {

P<tessel::IDynamicLibrary> loadLibraryOf(tessel::IURI* file) {
    if (!file)
        return nullptr;
    const String path = tessel::getSystem()->toNativePath(*file, false);
    if (path->isEmpty())
        return nullptr;
    return tessel::getDynamicLibraryLoader()->loadLibrary(path);
}

[[noreturn]] void fail(const char16_t* format, tessel::IURI* file) {
    tessel::CStringFormat text(format);
    text.pushString(file->toString());
    throw CKMXError(text.getString());
}

} // namespace

String hostText(const String& text) {
    String wide = tessel::toUTF16(text);
    if (wide->isNull())
        return String();
    return tessel::fromUTF16(wide->getData(), wide->getByteLength());
}

CPluginModule::CPluginModule(IKMXContext* context, tessel::IURI* file) : m_file(file ? file->clone() : nullptr) {
    if (!m_file)
        throw CKMXError(u"could not load plugin: no file");
    m_library = loadLibraryOf(m_file);
    if (!m_library)
        fail(u"could not load plugin: %s", m_file);
    auto create = reinterpret_cast<FKmx2PluginCreate>(m_library->getFunction(u"kmx2_pluginCreate"));
    if (!create)
        fail(u"could not load link create function for: %s", m_file);
    P<IKMXPlugin> slot;
    create(&slot, context);
    if (!slot)
        fail(u"could not load link create plugin object for: %s", m_file);
    m_plugin = std::move(slot);
}

CPluginModule::~CPluginModule() {
    // The library's code must outlive its plug-in object.
    m_plugin = nullptr;
    m_library = nullptr;
    m_file = nullptr;
}

String CPluginModule::getPluginName() {
    return hostText(m_plugin->getPluginName());
}

int32_t CPluginModule::getValidTypes() {
    return m_plugin->getValidTypes();
}

P<IPluginExtensions> CPluginModule::getValidExtensions(int32_t types) {
    P<IPluginExtensions> listed = m_plugin->getValidExtensions(types);
    if (!listed)
        return nullptr;
    P<CPluginExtensions> copy = tessel::make<CPluginExtensions>();
    const int32_t count = listed->getCount();
    for (int32_t i = 0; i < count; ++i)
        copy->add(hostText(listed->getExtension(i)));
    return copy;
}

P<ISource> CPluginModule::tryCreateSource(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                          const SSourceParams* params) {
    return m_plugin->tryCreateSource(uri, types, dontCloseAfterTesting, params);
}

P<IFormat> CPluginModule::tryCreateFormat(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                          const SFormatParams* params) {
    return m_plugin->tryCreateFormat(uri, types, dontCloseAfterTesting, params);
}

P<tessel::IBase> CPluginModule::tryCreateMuxer(tessel::IURI* uri, const SMuxerParams* params) {
    return m_plugin->tryCreateMuxer(uri, params);
}

bool CPluginModule::checkAvailable(tessel::IURI* file, ILogManager* log) {
    P<tessel::IDynamicLibrary> library = loadLibraryOf(file);
    if (!library)
        return false;
    auto isAvailable = reinterpret_cast<FKmx2PluginIsAvailable>(library->getFunction(u"kmx2_pluginIsAvailable"));
    return !isAvailable || isAvailable(log);
}

} // namespace kmx2::common
