#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <string>

namespace tessel::win32 {

// Linux hands texts over as UTF-8; these convert at the border.
inline std::string utf8Of(const String& text) {
    if (text->isNull())
        return {};
    String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

inline String stringOfUtf8(const std::string& utf8) {
    return fromUTF8(utf8.c_str(), int32_t(utf8.size()));
}

// The text without leading and trailing blanks (" ").
inline std::string trimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace tessel::win32
