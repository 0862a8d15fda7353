#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IMutex.h"
#include "tessel/net/INetNameResolverManager.h"

namespace tessel::net {

class CNetNameResolverManager : public CObject, public virtual INetNameResolverManager {
public:
    CNetNameResolverManager();

    void addResolver(INetNameResolver* resolver) override;
    bool removeResolver(INetNameResolver* resolver) override;
    P<INetAddress> tryResolve(const IURI& uri) override;
    // CURIError "Error resolving the network name <uri>" where every resolver answers null.
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // The registered resolvers, oldest first; they are asked newest first.
    IArray* getResolvers() const { return m_resolvers; }

private:
    P<IMutex> m_mutex;
    P<IArray> m_resolvers;
};

} // namespace tessel::net
