// Creators of the network services, and their registration.
#include "tessel/net/services.h"

#include "tessel/net/CConnectionManager.h"
#include "tessel/net/CNetNameResolverManager.h"
#include "tessel/net/CTCPUDPNameResolver.h"
#include "tessel/net/win32/CDNSNameResolver.h"
#include "tessel/net/win32/CMXNameResolver.h"
#include "tessel/net/win32/CTCPConnectionFactory.h"
#include "tessel/services.h"

namespace tessel {

P<net::IConnectionManager> createConnectionManager() {
    P<net::CConnectionManager> manager = make<net::CConnectionManager>();
    manager->addFactory(make<net::win32::CTCPConnectionFactory>().get());
    return manager;
}

P<net::INetNameResolverManager> createNetNameResolverManager() {
    P<net::CNetNameResolverManager> manager = make<net::CNetNameResolverManager>();
    manager->addResolver(make<net::CTCPUDPNameResolver>().get());
    manager->addResolver(make<net::win32::CDNSNameResolver>().get());
    manager->addResolver(make<net::win32::CMXNameResolver>().get());
    return manager;
}

} // namespace tessel

namespace tessel::net {

void registerServices() {
    TAreaService<IConnectionManager>::setCreator(&createConnectionManager);
    TAreaService<INetNameResolverManager>::setCreator(&createNetNameResolverManager);
}

} // namespace tessel::net
