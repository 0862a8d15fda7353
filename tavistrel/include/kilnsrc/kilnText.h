#pragma once

#include "tessel/String.h"

#include <string>

// The main program's text: UTF-16 strings, converted by hand to and from the base
// library's String and to UTF-8 for everything that meets Linux.
namespace kiln {

using CString = std::u16string;

CString ToCString(const std::string& utf8);
CString ToCString(const tessel::String& text);
std::string ToUtf8(const CString& text);
tessel::String ToTesselString(const CString& text);

// Three-way comparison without regard to case (simple lower-case mapping).
int CompareNoCase(const CString& a, const CString& b);
inline bool EqualsNoCase(const CString& a, const CString& b) {
    return CompareNoCase(a, b) == 0;
}

// "%d"
CString IntToString(int value);

} // namespace kiln
