#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <string>

// A String's characters as UTF-8, so that failures print readable text.
inline std::string textOf(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return "<null>";
    const tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}
