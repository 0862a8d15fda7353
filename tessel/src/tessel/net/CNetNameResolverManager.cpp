#include "tessel/net/CNetNameResolverManager.h"

#include "tessel/CArray.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/cast.h"

namespace tessel::net {

namespace {

[[noreturn]] void throwNotResolved(const IURI& uri) {
    throw CURIError(u"Error resolving the network name %URI%", &uri);
}

} // namespace

CNetNameResolverManager::CNetNameResolverManager() : m_mutex(createMutex()), m_resolvers(make<CArray>(10)) {}

void CNetNameResolverManager::addResolver(INetNameResolver* resolver) {
    CMutexLock lock(m_mutex);
    m_resolvers->add(resolver);
}

bool CNetNameResolverManager::removeResolver(INetNameResolver* resolver) {
    CMutexLock lock(m_mutex);
    return m_resolvers->remove(resolver);
}

P<INetAddress> CNetNameResolverManager::tryResolve(const IURI& uri) {
    CMutexLock lock(m_mutex);
    for (int32_t i = m_resolvers->getSize() - 1; i >= 0; --i) {
        INetNameResolver* resolver = checkedCast<INetNameResolver>(m_resolvers->get(i));
        if (!resolver)
            continue;
        if (P<INetAddress> address = resolver->tryResolve(uri))
            return address;
    }
    return nullptr;
}

P<INetAddress> CNetNameResolverManager::resolve(const IURI& uri) {
    P<INetAddress> address = tryResolve(uri);
    if (!address)
        throwNotResolved(uri);
    return address;
}

P<INetNameResolution> CNetNameResolverManager::tryResolveAsync(const IURI& uri) {
    CMutexLock lock(m_mutex);
    for (int32_t i = m_resolvers->getSize() - 1; i >= 0; --i) {
        INetNameResolver* resolver = checkedCast<INetNameResolver>(m_resolvers->get(i));
        if (!resolver)
            continue;
        if (P<INetNameResolution> resolution = resolver->tryResolveAsync(uri))
            return resolution;
    }
    return nullptr;
}

P<INetNameResolution> CNetNameResolverManager::resolveAsync(const IURI& uri) {
    P<INetNameResolution> resolution = tryResolveAsync(uri);
    if (!resolution)
        throwNotResolved(uri);
    return resolution;
}

} // namespace tessel::net
