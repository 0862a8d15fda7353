#pragma once

#include "tessel/String.h"

#include <cstdint>

namespace tessel::gui {

// "#RRGGBB" to the colour value 0x00BBGGRR. CParseError "Error parsing color value." for
// any other shape; "Error parsing integer." when no hex digit follows the "#".
uint32_t parseColor(const String& text);

} // namespace tessel::gui
