#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// Keyboard state and key names.
class IKeyboardManager : public virtual IBase {};

P<IKeyboardManager>& getKeyboardManager();

} // namespace tessel
