#pragma once

#include "tessel/CObject.h"
#include "tessel/ITimerManager.h"

namespace tessel::win32 {

class CTimerManager : public CObject, public virtual ITimerManager {
public:
    P<ITimer> createTimer() override;
};

} // namespace tessel::win32
