#include "tessel/win32/CTimerManager.h"

#include "tessel/win32/CTimer.h"

namespace tessel::win32 {

P<ITimer> CTimerManager::createTimer() {
    return make<CTimer>();
}

} // namespace tessel::win32
