#pragma once

#include "tessel/CObject.h"
#include "tessel/IValueStoreFactory.h"
#include "tessel/win32/CRegistryValueStore.h"

namespace tessel::win32 {

// Opens "registry:<root key>/<path>" URIs as registry stores; other schemes give none.
class CRegistryValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI& uri, int32_t mode) override;

    // "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT" or "HKEY_USERS", written
    // exactly so; any other name raises CError "Unknown registry base key: <name>".
    static HKEY parseRootKey(const String& name);
};

} // namespace tessel::win32
