#include "engineobjects/CString_Impl.h"

#include "tessel/CCPCharEncoding.h"
#include "tessel/stringConv.h"

#include <cstring>

namespace {

std::u16string wideOfAnsi(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    for (unsigned char c : text)
        result += static_cast<char16_t>(tessel::CCPCharEncoding::byteToChar(c));
    return result;
}

// The UTF-16 form of valid UTF-8; false when the text is not valid UTF-8.
bool wideOfUtf8(const std::string& text, std::u16string& result) {
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    int32_t position = 0;
    uint8_t units[4];
    while (position < size) {
        char32_t point = 0;
        const int32_t before = position;
        const int32_t next = tessel::utf8Decode(point, data, size, position);
        if (next < 0 || next - before != tessel::utf8EncodedLength(point))
            return false;
        const int32_t written = tessel::utf16Encode(point, units, sizeof units, 0);
        result.append(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(written) / 2);
        position = next;
    }
    return true;
}

} // namespace

CString_Impl::CString_Impl(const char* text, uint32_t codePage, int32_t length) {
    if (!text)
        text = "";
    m_narrow.assign(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
    if (codePage != eCodePageUtf8 || !wideOfUtf8(m_narrow, m_wide)) {
        m_wide.clear();
        m_wide = wideOfAnsi(m_narrow);
    }
}
