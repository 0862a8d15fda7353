#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Conversions between URIs and native paths.
class IPathes : public virtual IBase {};

P<IPathes>& getPathes();

} // namespace tessel
