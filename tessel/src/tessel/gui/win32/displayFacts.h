#pragma once

#include "tessel/IDisplayInformation.h"

#include <vector>

namespace tessel::win32 {

// One object per display of the desktop, as wxWidgets sees them; empty when the program
// runs without a GUI application or display.
std::vector<P<IDisplayInformation>> readDisplays();

} // namespace tessel::win32
