#include "tessel/CValueStoreManager.h"

#include "tessel/CArray.h"
#include "tessel/CJsonValueStore.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURI.h"
#include "tessel/CXmlValueStore.h"
#include "tessel/IURI.h"
#include "tessel/IValueStore.h"

namespace tessel {

CValueStoreManager::CValueStoreManager() : m_factories(make<CArray>(10)), m_mutex(createMutex()) {}

CValueStoreManager::~CValueStoreManager() {
    m_mutex = nullptr;
    m_factories = nullptr;
}

P<IValueStore> CValueStoreManager::createValueStore(const IURI& uri, int32_t mode) {
    CMutexLock lock(m_mutex);
    int32_t count = m_factories->getSize();
    for (int32_t i = 0; i < count && i < m_factories->getSize(); ++i) {
        // Held for the call: a factory may remove itself meanwhile.
        P<IValueStoreFactory> factory(dynamic_cast<IValueStoreFactory*>(m_factories->get(i)));
        if (!factory)
            continue;
        if (P<IValueStore> store = factory->createValueStore(uri, mode))
            return store;
    }
    return nullptr;
}

void CValueStoreManager::addValueStoreFactory(const P<IValueStoreFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories->add(factory.get());
}

void CValueStoreManager::removeValueStoreFactory(const P<IValueStoreFactory>& factory) {
    CMutexLock lock(m_mutex);
    m_factories->remove(factory.get());
}

P<IValueStore> CXmlValueStoreFactory::createValueStore(const IURI& uri, int32_t mode) {
    if (!uri.isScheme(u"file") || !uri.isExtension(u".xml"))
        return nullptr;
    P<CURI> copy = make<CURI>(uri);
    return make<CXmlValueStore>(*copy, mode);
}

P<IValueStore> CJsonValueStoreFactory::createValueStore(const IURI& uri, int32_t mode) {
    if (!uri.isScheme(u"file") || !uri.isExtension(u".json"))
        return nullptr;
    return make<CJsonValueStore>(uri, mode);
}

} // namespace tessel
