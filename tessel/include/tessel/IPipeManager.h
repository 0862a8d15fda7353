#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Local pipe servers and clients between processes.
class IPipeManager : public virtual IBase {};

P<IPipeManager>& getPipeManager();

} // namespace tessel
