#pragma once

#include "tessel/IBase.h"

namespace tessel::gui {

// Marks an object as the description of a pixel layout.
class IPixelFormat : public virtual IBase {};

} // namespace tessel::gui
