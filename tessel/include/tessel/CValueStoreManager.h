#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IMutex.h"
#include "tessel/IValueStoreManager.h"

namespace tessel {

// Keeps the settings-store factories in registration order and asks them in turn under
// its re-entrant mutex, so a factory may call back into the manager. A factory that
// throws ends the search.
class CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    CValueStoreManager();
    ~CValueStoreManager() override;
    CValueStoreManager(const CValueStoreManager&) = delete;
    CValueStoreManager& operator=(const CValueStoreManager&) = delete;

    P<IValueStore> createValueStore(const IURI& uri, int32_t mode) override;
    void addValueStoreFactory(const P<IValueStoreFactory>& factory) override;
    void removeValueStoreFactory(const P<IValueStoreFactory>& factory) override;

private:
    P<IArray> m_factories;
    P<IMutex> m_mutex;
};

// Serves "file" URIs with the extension ".xml" with a CXmlValueStore.
class CXmlValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI& uri, int32_t mode) override;
};

// Serves "file" URIs with the extension ".json" with a CJsonValueStore.
class CJsonValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI& uri, int32_t mode) override;
};

} // namespace tessel
