#include "tessel/win32/CRegistryValueStoreFactory.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"

#include "registry/Registry.h"

namespace tessel::win32 {

HKEY CRegistryValueStoreFactory::parseRootKey(const String& name) {
    if (name->equals(u"HKEY_CURRENT_USER"))
        return registry::rootKey(registry::Root::CurrentUser);
    if (name->equals(u"HKEY_LOCAL_MACHINE"))
        return registry::rootKey(registry::Root::LocalMachine);
    if (name->equals(u"HKEY_CLASSES_ROOT"))
        return registry::rootKey(registry::Root::ClassesRoot);
    if (name->equals(u"HKEY_USERS"))
        return registry::rootKey(registry::Root::Users);
    String message(u"Unknown registry base key: ");
    message.append(name);
    throw CError(message);
}

P<IValueStore> CRegistryValueStoreFactory::createValueStore(const IURI& uri, int32_t mode) {
    if (!uri.isScheme(u"registry"))
        return nullptr;
    String path = uri.getPath();
    // Settings name their keys "registry:HKEY_CURRENT_USER\\Software\\..."; "/" separates too.
    IString::Position slash = path->findFirstOf(TextRef<char16_t>(u"/\\"), 0);
    String rootName = path;
    String subKeyPath(u"");
    if (slash.index != -1) {
        rootName = path->slice(IString::START, slash);
        subKeyPath = path->slice(slash.index + 1, -1)->replace(char32_t('/'), char32_t('\\'));
    }
    return make<CRegistryValueStore>(parseRootKey(rootName), subKeyPath, mode, 0);
}

} // namespace tessel::win32
