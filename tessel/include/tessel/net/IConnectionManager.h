#pragma once

#include "tessel/P.h"
#include "tessel/net/IConnectionFactory.h"

namespace tessel::net {

// Holds the connection factories of the process.
class IConnectionManager : public virtual IBase {
public:
    // The manager keeps a reference to the factory.
    virtual void addFactory(IConnectionFactory* factory) = 0;
};

} // namespace tessel::net

namespace tessel {

P<net::IConnectionManager>& getConnectionManager();

} // namespace tessel
