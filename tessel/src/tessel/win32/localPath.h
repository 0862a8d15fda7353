#pragma once

#include "tessel/P.h"

#include <string>

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// The local path (UTF-8) of a "file" URI or one without a scheme, on this computer (no
// host, or "localhost"); empty for any other URI or a path with a NUL character.
std::string toLocalPath(const IURI& uri);

// The "file" URI of an absolute local path; with `folder` its path ends with "/".
P<IURI> toFileURI(const std::string& path, bool folder);

} // namespace tessel::win32

namespace tessel::win32 {

// The absolute local path of the URI with every link of its existing part resolved and
// no trailing "/"; empty for a URI that is not local.
std::string canonicalPath(const IURI& uri);

} // namespace tessel::win32
