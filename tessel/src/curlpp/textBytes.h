#pragma once

#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <string>

namespace curlpp {

// The bytes of a text in the code page, as libcurl takes header lines and names.
inline std::string codePageBytes(const tessel::String& text) {
    tessel::String converted = tessel::toCodePage(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()), size_t(converted->getByteLength()));
}

inline std::string utf8Bytes(const tessel::String& text) {
    tessel::String converted = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()), size_t(converted->getByteLength()));
}

} // namespace curlpp
