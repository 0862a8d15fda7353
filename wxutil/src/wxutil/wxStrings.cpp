#include "wxutil/wxStrings.h"

#include "tessel/stringConv.h"
#include "tessel/wx/toWxString.h"

namespace wxutil {

tessel::String toTesselString(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return tessel::fromUTF8(utf8.data(), static_cast<int32_t>(utf8.length()));
}

wxString toWx(const tessel::String& text) { return tessel::toWxString(text); }

std::string toUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace wxutil
