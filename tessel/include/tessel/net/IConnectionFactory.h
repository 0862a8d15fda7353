#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::net {

// Opens network connections for the URIs it serves.
class IConnectionFactory : public virtual IBase {};

} // namespace tessel::net

