#pragma once

#include "tessel/CMimeType.h"
#include "tessel/IBase.h"

namespace tessel {
class IInStream;
class IOutStream;
class IURI;
} // namespace tessel

namespace tessel::archive {

class IArchiveFileObject;

// Collects entries and writes them as one archive. Entries are kept by the identity of
// their file object: adding one again replaces its content.
class IArchiveWriter : public virtual IBase {
public:
    virtual void writeTo(IOutStream* output) = 0;
    // The file is created, or replaced when it exists.
    virtual void writeToURI(const IURI& uri) = 0;
    virtual CMimeType getMimeType() = 0;
    // The content is read when the archive is written.
    virtual void addEntry(IArchiveFileObject* entry, IInStream* content) = 0;
    // Opens the content at once, so a missing file fails here.
    virtual void addEntryFromURI(IArchiveFileObject* entry, const IURI& uri) = 0;
    // An entry without data; a path ending in "/" makes a folder.
    virtual void addEmptyEntry(IArchiveFileObject* entry) = 0;
};

} // namespace tessel::archive
