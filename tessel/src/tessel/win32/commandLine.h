#pragma once

#include <string>
#include <vector>

namespace tessel::win32 {

// Splits a command line of arguments the way the Windows C runtime does: blanks and tabs
// separate; double quotes group; backslashes are literal except before a double quote,
// where each pair gives one backslash and an odd one makes the quote literal; inside
// quotes a doubled quote gives one quote. The text is UTF-8.
std::vector<std::string> splitCommandLine(const std::string& line);

} // namespace tessel::win32
