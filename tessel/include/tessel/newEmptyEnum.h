#pragma once

#include "tessel/IEnum.h"
#include "tessel/P.h"

namespace tessel {

// A new enumeration that yields nothing.
P<IEnum> newEmptyEnum();

} // namespace tessel
