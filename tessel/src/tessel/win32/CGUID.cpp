#include "tessel/win32/CGUID.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <string>
#include <uuid/uuid.h>

namespace tessel::win32 {

namespace {

[[noreturn]] void throwGUIDError() {
    throw CException(u"Error create GUID", u"OS Error");
}

// libuuid keeps every field big-endian; Windows stores the first three little-endian.
IGUID::Bytes toWindowsLayout(const uuid_t value) {
    IGUID::Bytes bytes{};
    std::copy(value, value + 16, bytes.begin());
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

} // namespace

CGUID::CGUID() {
    uuid_t value;
    uuid_generate_random(value);
    m_bytes = toWindowsLayout(value);
}

CGUID::CGUID(const String& text) {
    String utf8 = toUTF8(text);
    std::string narrow(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
    if (!narrow.empty() && narrow.front() == '{')
        narrow.erase(0, 1);
    if (!narrow.empty() && narrow.back() == '}')
        narrow.pop_back();
    // uuid_parse reads up to a zero byte; the whole text must be the GUID.
    uuid_t value;
    if (narrow.size() != 36 || narrow.find('\0') != std::string::npos || uuid_parse(narrow.c_str(), value) != 0)
        throwGUIDError();
    m_bytes = toWindowsLayout(value);
}

IGUID::Bytes CGUID::getBytes() const {
    return m_bytes;
}

} // namespace tessel::win32
