#pragma once

#include "tessel/CMimeType.h"
#include "tessel/IFileSystem.h"

namespace tessel::archive {

// An archive's entries as a read-only file system.
class IArchiveFileSystem : public virtual IFileSystem {
public:
    virtual CMimeType getMimeType() = 0;
};

} // namespace tessel::archive
