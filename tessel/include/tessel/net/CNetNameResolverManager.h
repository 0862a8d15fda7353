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

    // The registered resolvers in the order they are asked.
    IArray* getResolvers() const { return m_resolvers; }

private:
    P<IMutex> m_mutex;
    P<IArray> m_resolvers;
};

} // namespace tessel::net
