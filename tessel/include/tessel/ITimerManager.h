#pragma once

#include "tessel/IBase.h"
#include "tessel/ITimer.h"
#include "tessel/P.h"

namespace tessel {

// Makes the library's timers.
class ITimerManager : public virtual IBase {
public:
    // A new stopped timer with a period of 1000 ms.
    virtual P<ITimer> createTimer() = 0;
};

P<ITimerManager>& getTimerManager();

} // namespace tessel
