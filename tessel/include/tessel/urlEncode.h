#pragma once

#include "tessel/String.h"

namespace tessel {

// Percent-encodes the UTF-8 bytes of a text for a URL or a form body: ASCII letters,
// digits and "-._~" stay, every other byte becomes "%XX" in upper-case hexadecimal.
String urlEncode(const String& text);

} // namespace tessel
