#pragma once

#include "tessel/IOutStream.h"
#include "tessel/IURI.h"

#include <functional>

namespace tessel {

// Writes a whole file so that a crash or a failed write never costs the old one: for a
// local file, `write` fills a new temporary file in the same folder (mode 0600, or the
// old file's mode), which is flushed to the disk and renamed over the file; on any
// failure the temporary file goes and the error (the stream's, or CFileError from the
// system) passes on. A link is followed, so the file it names is the one replaced; a
// file without write access raises CFileAccessDeniedError, as writing in place would.
// Other URIs are written in place through the stream manager.
void replaceFile(const IURI& uri, const std::function<void(IOutStream&)>& write);

} // namespace tessel
