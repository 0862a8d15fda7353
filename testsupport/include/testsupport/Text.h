#pragma once

#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <string>

namespace testsupport {

// A String's characters as UTF-8, so that failures print readable text.
inline std::string utf8(const tessel::String& text) {
    const tessel::String converted = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()), size_t(converted->getByteLength()));
}

// A "file" URI of a local path.
inline tessel::P<tessel::IURI> fileURI(const std::string& path) {
    return tessel::make<tessel::CURI>(tessel::String(u"file"), tessel::fromUTF8(path.c_str()), tessel::String(u""),
                                      tessel::String(), tessel::String(), tessel::String(), tessel::String());
}

} // namespace testsupport
