#pragma once

#include "tessel/CMimeType.h"
#include "tessel/IEnum.h"
#include "tessel/P.h"

namespace tessel {
class IInStream;
class IURI;
} // namespace tessel

namespace tessel::archive {

class IArchiveFileSystem;
class IArchiveInStream;

// Reads an archive's directory and enumerates its entries (IArchiveFileObject).
class IArchiveReader : public virtual IEnum {
public:
    // The stream must be seekable.
    virtual void load(IInStream* stream) = 0;
    virtual void loadURI(const IURI& uri) = 0;
    virtual CMimeType getMimeType() = 0;
    // The URI of the archive's stream, or none.
    virtual P<IURI> getURI() = 0;
    virtual P<IArchiveFileSystem> getFileSystem() = 0;
    // The data of the entry the URI names; none for a folder or an unknown entry.
    virtual P<IArchiveInStream> createEntryStream(const IURI& uri) = 0;
};

} // namespace tessel::archive
