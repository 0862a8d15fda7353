#pragma once

// The file systems inside images and tracks, read with libisofs.

#include "CEngineObjects.h"
#include "ursa/IManager.h"

namespace ursa::engine {

// The manager's embedded file-system browser (id 91), a new object.
IEmbeddedBrowser* createEmbeddedBrowser();
// The size of the file an "embobj:" URI names; -1 when there is none.
int64_t embeddedEntrySize(const SEmbeddedUri& uri);
// A read stream of the file an "embobj:" URI names, or null.
IReadStream* openEmbeddedFileStream(const SEmbeddedUri& uri);
// The engine time value of a POSIX time, with the local offset of that instant.
EngineTime engineTimeOf(int64_t seconds, int64_t nanoseconds);

} // namespace ursa::engine
