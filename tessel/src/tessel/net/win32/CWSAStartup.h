#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

namespace tessel::net::win32 {

// Sockets need no start-up on Linux; the global stays so that code which makes sure of
// it keeps its shape.
class CWSAStartup : public CObject {};

// The process's start-up object, made on the first call.
P<CWSAStartup>& getWSAStartup();

} // namespace tessel::net::win32
