#pragma once

#include "tessel/gui/IWindow.h"

namespace tessel::gui {

// A top-level window. Screen rectangles of windows are measured up to the first one.
class IFrameWindow : public virtual IWindow {};

} // namespace tessel::gui
