#pragma once

#include "tessel/IInStream.h"

#include <cstdint>

namespace tessel::archive {

// The data of one archive entry.
class IArchiveInStream : public virtual IInStream {
public:
    virtual int64_t getCompressedSize() = 0;
};

} // namespace tessel::archive
