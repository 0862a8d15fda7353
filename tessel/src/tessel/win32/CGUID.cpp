#include "tessel/win32/CGUID.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <uuid/uuid.h>

namespace tessel::win32 {

namespace {

[[noreturn]] void throwGUIDError() {
    throw CException(u"Error create GUID", u"OS Error");
}

// libuuid keeps every field big-endian; Windows stores the first three little-endian.
// Swapping the three fields converts either way.
IGUID::Bytes swapFields(const uint8_t* value) {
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
    m_bytes = swapFields(value);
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
    m_bytes = swapFields(value);
}

String CGUID::toText() {
    const Bytes value = swapFields(m_bytes.data());
    char text[40] = "{";
    uuid_unparse_upper(value.data(), text + 1);
    std::strcat(text, "}");
    return fromUTF8(text);
}

bool CGUID::equals(IGUID* other) {
    IWin32GUID* guid = checkedCast<IWin32GUID>(other);
    if (!guid)
        return false;
    GUID theirs;
    guid->getGUID(theirs);
    return std::memcmp(&theirs, m_bytes.data(), sizeof theirs) == 0;
}

P<IGUID> CGUID::parse(const String& text) {
    try {
        return make<CGUID>(text);
    } catch (const CException&) {
        return nullptr;
    }
}

IGUID::Bytes CGUID::getBytes() const {
    return m_bytes;
}

void CGUID::getGUID(GUID& out) {
    std::memcpy(&out, m_bytes.data(), sizeof out);
}

} // namespace tessel::win32
