#pragma once

#include "tessel/P.h"

namespace tessel {
class IURI;
}

namespace tessel::win32 {

class CItemIDList;

// "shellid" URIs name a shell item by its id list: "shellid:" and, for each item, "/"
// and its data bytes as lower-case hexadecimal; the empty list is "shellid:/".

// Another scheme raises CURITypeNotSupportedError, a path that does not begin with "/"
// CURIFormatError, bad hexadecimal digits CParseError "Error parsing hex data.".
P<CItemIDList> parseShellIdUri(const IURI& uri);

// With `trailingSlash` (folders) the text ends with "/". A null list is written as the
// empty one.
P<IURI> makeShellIdUri(const CItemIDList& list, bool trailingSlash);

} // namespace tessel::win32
