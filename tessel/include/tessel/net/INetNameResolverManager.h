#pragma once

#include "tessel/P.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net {

// Holds the name resolvers of the process and asks them, the last added first.
class INetNameResolverManager : public virtual INetNameResolver {
public:
    // The manager keeps a reference to the resolver.
    virtual void addResolver(INetNameResolver* resolver) = 0;
    // False when the resolver is not registered.
    virtual bool removeResolver(INetNameResolver* resolver) = 0;
};

} // namespace tessel::net

namespace tessel {

P<net::INetNameResolverManager>& getNetNameResolverManager();

} // namespace tessel
