#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"

#include <string>

// Text helpers shared by the URI sources: the URI algorithms work on code points and
// hand out UTF-16 Strings.
namespace tessel::uriText {

// The characters of a String; a null string gives none.
std::u32string codePoints(const String& text);

// A new UTF-16 String holding the characters.
String wideString(const std::u32string& text);

// The characters [from, to) of the text, sharing its buffer.
inline String sliceOf(const String& text, size_t from, size_t to) {
    return String(text->slice(static_cast<int32_t>(from), static_cast<int32_t>(to)));
}

// `wideString`, or the text itself when it already holds exactly these characters.
String sameOrNew(const String& original, const std::u32string& originalCodePoints, const std::u32string& text);

} // namespace tessel::uriText
