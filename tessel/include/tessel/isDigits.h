#pragma once

#include "tessel/String.h"

namespace tessel {

// True when the text has at least one character and every character up to the end (or
// up to an embedded zero character) is a decimal digit by the C library's wide test.
bool isDigits(const String& text);

} // namespace tessel
