#include "tessel/net/CNetNameResolverManager.h"

#include "tessel/CArray.h"
#include "tessel/CMutexLock.h"

namespace tessel::net {

CNetNameResolverManager::CNetNameResolverManager() : m_mutex(createMutex()), m_resolvers(make<CArray>(10)) {}

void CNetNameResolverManager::addResolver(INetNameResolver* resolver) {
    CMutexLock lock(m_mutex);
    m_resolvers->add(resolver);
}

} // namespace tessel::net
