#include "wxutil/wxStrings.h"

#include "tessel/stringConv.h"
#include "tessel/wx/toWxString.h"

namespace wxutil {

tessel::String toTesselString(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return tessel::fromUTF8(utf8.data(), static_cast<int32_t>(utf8.length()));
}

wxString toWx(const tessel::String& text) { return tessel::toWxString(text); }

std::u16string toU16(const wxString& text) {
    std::u16string result;
    result.reserve(text.length());
    for (wxUniChar c : text) {
        const char32_t code = c.GetValue();
        if (code >= 0x10000) {
            result += char16_t(0xD800 + ((code - 0x10000) >> 10));
            result += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += char16_t(code);
        }
    }
    return result;
}

std::string toUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace wxutil
