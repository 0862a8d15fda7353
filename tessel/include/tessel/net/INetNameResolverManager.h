#pragma once

#include "tessel/P.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net {

// Holds the name resolvers of the process, asked in the order they were added.
class INetNameResolverManager : public virtual IBase {
public:
    // Adds the resolver behind those added before; the manager keeps a reference.
    virtual void addResolver(INetNameResolver* resolver) = 0;
};

} // namespace tessel::net

namespace tessel {

P<net::INetNameResolverManager>& getNetNameResolverManager();

} // namespace tessel
