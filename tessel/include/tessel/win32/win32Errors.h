#pragma once

#include "tessel/IURI.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel::win32 {

// System error codes here are errno values; ENOENT and ENOTDIR are the "file not found"
// and "path not found" of the layer's callers.
//
// Never returns. ENOENT and ENOTDIR raise CFileNotFoundError (for `uri` when given, with
// `message` when it is not empty). Any other code raises CError: the system's text for
// the code when `message` is null, else `message` with "%ERRORDESC%" replaced by it.
[[noreturn]] void throwWin32Error(int32_t code, const String& message = String(), const IURI* uri = nullptr);

// The system's text for an error code, as UTF-8 from strerror_r, without a line break.
String getWin32ErrorText(int32_t code);

// The UTF-16 unit of one Windows-1252 byte; the five bytes the code page leaves
// unassigned give the C1 control of the same value.
char16_t ansiCharToUtf16(char character);

} // namespace tessel::win32
