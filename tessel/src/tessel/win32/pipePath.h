#pragma once

#include "tessel/String.h"

#include <string>

namespace tessel::win32 {

// The socket of a pipe name in the user's private velmora folder (mode 0700, made when
// missing): letters, digits, "-", "_" and "." of the name stay, every other byte of its
// UTF-8 text becomes "%" and two hexadecimal digits. Empty when there is no such folder.
std::string pipeSocketPath(const String& name);

// Whether a Unix-domain socket address can hold the path.
bool fitsSocketAddress(const std::string& path);

} // namespace tessel::win32
