#include "tessel/net/CConnectionManager.h"

#include "tessel/CArray.h"
#include "tessel/CMutexLock.h"

namespace tessel::net {

CConnectionManager::CConnectionManager() : m_mutex(createMutex()), m_factories(make<CArray>(10)) {}

void CConnectionManager::addFactory(IConnectionFactory* factory) {
    CMutexLock lock(m_mutex);
    m_factories->add(factory);
}

} // namespace tessel::net
