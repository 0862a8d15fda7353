#pragma once

#include "tessel/IResetableIOStream.h"

namespace tessel {

// A stream positioned freely.
class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seek(int64_t position) = 0;
    // To the size plus the offset (normally 0 or negative).
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};

} // namespace tessel
