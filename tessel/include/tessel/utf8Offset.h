#pragma once

#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// The index in the wide text (UTF-16 units) of the character that starts at a byte
// offset of the same text in UTF-8, for turning offsets found in the UTF-8 form back
// into indexes. 0 for offset 0; -1 for an offset inside a character's bytes or beyond
// the text. The UTF-8 text itself is not read. A surrogate pair counts as one
// character of four bytes; a lone surrogate, which has no UTF-8 form, as none.
int32_t utf8OffsetToCharIndex(const String& utf8Text, const String& wideText, int32_t byteOffset);

} // namespace tessel
