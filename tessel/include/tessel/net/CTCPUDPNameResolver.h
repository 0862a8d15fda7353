#pragma once

#include "tessel/CObject.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net {

// Resolves the host names of TCP and UDP addresses.
class CTCPUDPNameResolver : public CObject, public virtual INetNameResolver {};

} // namespace tessel::net
