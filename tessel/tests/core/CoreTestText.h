#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"

#include <string>

// A String's characters as UTF-8, so that test failures print readable text.
inline std::string textOf(const tessel::String& text) {
    std::string out;
    tessel::IString::Position pos = tessel::IString::START;
    for (int32_t i = 0; i < text->getLength(); ++i) {
        char32_t c = text->next(pos);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}
