#pragma once

#include "tessel/CObject.h"
#include "tessel/IKeyboardManager.h"

namespace tessel::win32 {

class CKeyboardManager : public CObject, public virtual IKeyboardManager {};

} // namespace tessel::win32
