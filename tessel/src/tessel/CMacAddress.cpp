#include "tessel/CMacAddress.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/IString.h"

#include <vector>

namespace tessel {

namespace {

[[noreturn]] void throwParseError(const String& text) {
    throw CException(CStringFormat(u"Could not parse mac address '%s'").pushString(text).getString());
}

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return -1;
}

// The byte spelt by two hexadecimal digits; -1 when either is none.
int pairValue(char32_t high, char32_t low) {
    int h = hexValue(high), l = hexValue(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

} // namespace

CMacAddress::CMacAddress(const Bytes& address) : m_address(address) {}

CMacAddress::CMacAddress(const String& text) {
    const int32_t length = text->getLength();
    std::u32string chars;
    for (int32_t i = 0; i < length; ++i)
        chars.push_back(text->charAt(i));

    Bytes parsed = m_address;
    if (length == 17) {
        char32_t separator;
        if (chars.find(U'-') != std::u32string::npos)
            separator = U'-';
        else if (chars.find(U':') != std::u32string::npos)
            separator = U':';
        else
            throwParseError(text);
        // Six tokens of two digits each, one separator between each two.
        for (size_t byte = 0; byte < 6; ++byte) {
            size_t start = byte * 3;
            if (byte < 5 && chars[start + 2] != separator)
                throwParseError(text);
            int value = pairValue(chars[start], chars[start + 1]);
            if (value < 0)
                throwParseError(text);
            parsed[byte] = uint8_t(value);
        }
    } else if (length == 12) {
        for (size_t byte = 0; byte < 6; ++byte) {
            int value = pairValue(chars[2 * byte], chars[2 * byte + 1]);
            if (value < 0)
                throwParseError(text);
            parsed[byte] = uint8_t(value);
        }
    } else {
        throwParseError(text);
    }
    m_address = parsed;
}

String CMacAddress::toString() {
    CStringFormat format(u"%.2X-%.2X-%.2X-%.2X-%.2X-%.2X");
    for (size_t i = 0; i < 6; ++i)
        format.pushInt(m_address[i]);
    return format.getString();
}

} // namespace tessel
