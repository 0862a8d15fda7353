#pragma once

#include "tessel/IBase.h"

namespace tessel::gui {

// A mouse cursor of the window system; the platform layer gives it its operations.
class IMouseCursor : public virtual IBase {};

} // namespace tessel::gui
