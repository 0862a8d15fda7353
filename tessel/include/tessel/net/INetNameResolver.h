#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::net {

// Resolves host names for the URI schemes it serves.
class INetNameResolver : public virtual IBase {};

} // namespace tessel::net

