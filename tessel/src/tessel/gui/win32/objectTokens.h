#pragma once

#include "tessel/IMultiFormatData.h"

#include <string>

namespace tessel::win32 {

// Objects offered as object formats are named by random 128-bit tokens that only this
// process knows; bytes from outside never become a pointer. A token names a format of a
// source, and leads to whatever the source holds for it when it is read.
std::string registerObjectToken(IMultiFormatData* source, const String& format);
void unregisterObjectToken(const std::string& token);
// The object a token of this process names; none for an unknown token.
P<IBase> resolveObjectToken(const std::string& token);

} // namespace tessel::win32
