#pragma once

#include "tessel/CObject.h"
#include "tessel/IHelpManager.h"

namespace tessel::win32 {

class CHelpManager : public CObject, public virtual IHelpManager {};

} // namespace tessel::win32
