#include "tessel/net/CConnectionManager.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/cast.h"

namespace tessel::net {

CConnectionManager::CConnectionManager() : m_mutex(createMutex()), m_factories(make<CArray>(10)) {}

void CConnectionManager::addFactory(IConnectionFactory* factory) {
    CMutexLock lock(m_mutex);
    m_factories->add(factory);
}

bool CConnectionManager::removeFactory(IConnectionFactory* factory) {
    CMutexLock lock(m_mutex);
    return m_factories->remove(factory);
}

P<IConnection> CConnectionManager::tryCreateConnection(INetAddress* address, int32_t options, bool flag) {
    CMutexLock lock(m_mutex);
    for (int32_t i = m_factories->getSize() - 1; i >= 0; --i) {
        IConnectionFactory* factory = checkedCast<IConnectionFactory>(m_factories->get(i));
        if (!factory)
            continue;
        if (P<IConnection> connection = factory->tryCreateConnection(address, options, flag))
            return connection;
    }
    return nullptr;
}

P<IConnection> CConnectionManager::createConnection(INetAddress* address, int32_t options, bool flag) {
    P<IConnection> connection = tryCreateConnection(address, options, flag);
    if (!connection)
        throw CError(u"Cannot create network connection. The address type is not supported.");
    return connection;
}

} // namespace tessel::net
