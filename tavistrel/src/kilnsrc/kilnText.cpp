#include "kilnsrc/kilnText.h"

#include "tessel/IString.h"
#include "tessel/compareNoCase.h"
#include "tessel/stringConv.h"

namespace kiln {

CString ToCString(const std::string& utf8) {
    return tessel::wideStringFromUTF8(utf8);
}

CString ToCString(const tessel::String& text) {
    tessel::String utf16 = tessel::toUTF16(text);
    if (utf16->isNull())
        return CString();
    return CString(reinterpret_cast<const char16_t*>(utf16->getData()), size_t(utf16->getByteLength()) / 2);
}

std::string ToUtf8(const CString& text) {
    return tessel::utf8StringFromWide(text);
}

tessel::String ToTesselString(const CString& text) {
    return tessel::fromWChar(text.c_str(), int32_t(text.size()));
}

int CompareNoCase(const CString& a, const CString& b) {
    return tessel::compareNoCase(a.c_str(), b.c_str());
}

CString IntToString(int value) {
    std::string digits = std::to_string(value);
    return CString(digits.begin(), digits.end());
}

} // namespace kiln
