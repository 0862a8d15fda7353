#pragma once

#include "tessel/IBase.h"

namespace tessel::gui {

// A drag-and-drop operation started by the window system; the platform layer gives it
// its operations.
class IDragDropOperation : public virtual IBase {};

} // namespace tessel::gui
