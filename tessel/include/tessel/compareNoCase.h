#pragma once

namespace tessel {

// Three-way comparisons (-1, 0, 1) of zero-terminated UTF-16 texts without regard to
// case; a text that is a beginning of the other sorts first.
// ASCII letters only, as the C library's tolower in the "C" locale; the low bytes of
// the characters are compared as signed values.
int compareNoCaseAscii(const char16_t* a, const char16_t* b);
// Every code unit through the simple lower-case mapping, then compared as 16-bit values.
int compareNoCase(const char16_t* a, const char16_t* b);

} // namespace tessel
