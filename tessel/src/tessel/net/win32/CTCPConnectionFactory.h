#pragma once

#include "tessel/CObject.h"
#include "tessel/net/IConnectionFactory.h"

namespace tessel::net::win32 {

// Opens TCP connections.
class CTCPConnectionFactory : public CObject, public virtual IConnectionFactory {};

} // namespace tessel::net::win32
