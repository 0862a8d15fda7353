#pragma once

#include "tessel/IFileObject.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel::archive {

// An entry of an archive.
class IArchiveFileObject : public virtual IFileObject {
public:
    // -1 where it is not known.
    virtual int64_t getCompressedSize() = 0;
    virtual String getComment() = 0;
};

} // namespace tessel::archive
