#pragma once

#include "tessel/CObject.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net::win32 {

// Resolves host names through the system's resolver.
class CDNSNameResolver : public CObject, public virtual INetNameResolver {};

} // namespace tessel::net::win32
