#pragma once

#include "tessel/String.h"

#include <wx/string.h>

namespace tessel {

// The String's characters as a wxString (through its terminated UTF-8 form); a null or
// empty String gives an empty wxString.
wxString toWxString(const String& text);

} // namespace tessel
