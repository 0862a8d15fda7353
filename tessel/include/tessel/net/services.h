#pragma once

#include "tessel/P.h"

// Creators of the network services. A program that uses them calls
// tessel::net::registerServices once at start.
namespace tessel::net {

class IConnectionManager;
class INetNameResolverManager;

// Binds getConnectionManager and getNetNameResolverManager to their creators.
void registerServices();

} // namespace tessel::net

namespace tessel {

P<net::IConnectionManager> createConnectionManager();
P<net::INetNameResolverManager> createNetNameResolverManager();

} // namespace tessel
