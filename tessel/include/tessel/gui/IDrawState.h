#pragma once

#include "tessel/IBase.h"

namespace tessel::gui {

// What a drawing surface's saveState gives and restoreState takes back.
class IDrawState : public virtual IBase {};

} // namespace tessel::gui
