#include "tessel/urlEncode.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstdint>
#include <string>

namespace tessel {

namespace {

bool isUnreserved(uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

String urlEncode(const String& text) {
    static const char kHex[] = "0123456789ABCDEF";
    String utf8 = toUTF8(text);
    const uint8_t* bytes = static_cast<const uint8_t*>(utf8->getData());
    const int32_t length = utf8->getByteLength();
    std::string out;
    out.reserve(size_t(length) * 3);
    // Every byte counts, a NUL character too: stopping there would drop the rest.
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        if (isUnreserved(byte)) {
            out += char(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return fromUTF8(out.data(), int32_t(out.size()));
}

} // namespace tessel
