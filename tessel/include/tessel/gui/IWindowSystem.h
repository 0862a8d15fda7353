#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::gui {

// The native window system behind the window model.
class IWindowSystem : public virtual IBase {};

} // namespace tessel::gui

namespace tessel {

P<gui::IWindowSystem>& getWindowSystem();

} // namespace tessel
