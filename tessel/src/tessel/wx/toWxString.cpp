#include "tessel/wx/toWxString.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

namespace tessel {

wxString toWxString(const String& text) {
    const String utf8 = toTerminatedUTF8(text);
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8->getData()), wxString::npos);
}

} // namespace tessel
