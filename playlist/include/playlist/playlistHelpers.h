#pragma once

#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace playlist {

// The location an entry of a text playlist names, or null for an empty text. A text with
// "://" after its first character is a URI. Otherwise it is a path: "/..." an absolute
// path; "C:\..." or "C:/..." a drive path of the Windows playlist's author
// ("file:///C:/..."); "\\server\share\..." and "//server/share/..." a share
// ("file://server/share/..."); "\..." (rooted without a drive), "a.mp3" and "..\a.mp3"
// lie relative to the playlist's folder, against which relative results are resolved
// when the folder is absolute. Backslashes of Windows paths separate folders.
tessel::P<tessel::IURI> resolveEntryLocation(const tessel::String& entry, const tessel::IURI* folder);

// The text a writer stores for a location: the null string for a null or empty URI, the
// native path of a local file, the URI's own text for anything else.
tessel::String uriToPathText(const tessel::IURI* uri);

// The file name of the location without its extension; the empty text when it has none.
tessel::String defaultTitle(const tessel::IURI* uri);

} // namespace playlist
