#pragma once

#include "tessel/CObject.h"
#include "tessel/ITimerManager.h"

namespace tessel::win32 {

class CTimerManager : public CObject, public virtual ITimerManager {};

} // namespace tessel::win32
