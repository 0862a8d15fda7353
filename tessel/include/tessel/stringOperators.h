#pragma once

#include "tessel/String.h"

namespace tessel {

// Joining texts. The in-place forms make the String refer to a new object (other holders of
// the old one keep the old text) and return it for chaining; the others leave their
// operands alone. Narrow texts are zero-terminated Latin-1, wide texts zero-terminated
// UTF-16; neither may be null. The result keeps the encoding of the String whose text
// comes first in the call (behind: the left one, in front: the String operand) unless that
// encoding cannot hold a character of the other text; then it is UTF-8.
String& appendString(String& string, const char* text);
String& appendWideText(String& string, const char16_t* text);
String joinString(const String& first, const String& second);
String joinWideText(const char16_t* text, const String& string);

} // namespace tessel
