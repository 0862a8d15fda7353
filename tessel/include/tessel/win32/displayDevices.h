#pragma once

#include "tessel/IDisplayInformation.h"
#include "tessel/P.h"

#include <vector>

namespace tessel::win32 {

// Reads the display devices of the desktop for the system service. The gui area's
// registerServices installs one over wx; without it the service lists no display.
using DisplayDeviceReader = std::vector<P<IDisplayInformation>> (*)();
void setDisplayDeviceReader(DisplayDeviceReader reader);

} // namespace tessel::win32
