#pragma once

#include "freeimage/IFreeImageErrorListener.h"

#include "tessel/String.h"

#include <string>

namespace freeimage::detail {

// The object that receives FreeImage's messages now; set and cleared under the FreeImage
// lock. The slot holds no reference: an open reader would otherwise keep itself alive.
// Clearing with an owner clears only when that owner is the one in the slot.
void setCurrentListener(IFreeImageErrorListener* listener);
void clearCurrentListener(IFreeImageErrorListener* owner = nullptr);
IFreeImageErrorListener* currentListener();

// Installs or removes the module's handler of FreeImage's messages.
void installMessageHandler(bool install);

// FreeImage's name of the format, "Unknown format" for -1.
std::string formatName(int format);

std::string utf8Of(const tessel::String& text);
tessel::String stringOf(const std::string& utf8);

} // namespace freeimage::detail
