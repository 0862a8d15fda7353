#pragma once

#include "tessel/P.h"
#include "tessel/net/IConnectionFactory.h"

namespace tessel::net {

// Holds the connection factories of the process and asks them, newest first.
class IConnectionManager : public virtual IConnectionFactory {
public:
    // The manager keeps a reference to the factory.
    virtual void addFactory(IConnectionFactory* factory) = 0;
    // False when the factory is not registered.
    virtual bool removeFactory(IConnectionFactory* factory) = 0;
};

} // namespace tessel::net

namespace tessel {

P<net::IConnectionManager>& getConnectionManager();

} // namespace tessel
