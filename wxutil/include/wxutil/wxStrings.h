#pragma once

#include "tessel/String.h"

#include <wx/string.h>

#include <string>

namespace wxutil {

// A wx text as a tessel String (through UTF-8).
tessel::String toTesselString(const wxString& text);
// A tessel String as a wx text.
wxString toWx(const tessel::String& text);
// A wx text as UTF-16.
std::u16string toU16(const wxString& text);
// A wx text as UTF-8 bytes.
std::string toUtf8(const wxString& text);

} // namespace wxutil
