#pragma once

#include "tessel/IBase.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Hands out byte blocks and takes them back for reuse.
class IMemoryManager : public virtual IBase {
public:
    // A block of exactly `size` bytes; releasing the last reference returns a pooled block
    // to its pool. A negative size raises CInvalidArgError.
    virtual P<IMemoryBlock> allocate(int32_t size) = 0;
    // Deletes every block waiting in the pools; blocks in use are not touched.
    virtual void purge() = 0;
    // The sum of 2^class over the waiting blocks (half their capacity).
    virtual int32_t getCachedAmount() = 0;
};

} // namespace tessel
