#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Makes the library's timers.
class ITimerManager : public virtual IBase {};

P<ITimerManager>& getTimerManager();

} // namespace tessel
