#pragma once

#include "tessel/CObject.h"
#include "tessel/net/INetNameResolver.h"

namespace tessel::net::win32 {

// Finds the mail exchangers of a domain.
class CMXNameResolver : public CObject, public virtual INetNameResolver {};

} // namespace tessel::net::win32
