#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Room outside the process's memory for one block of bytes.
class ISwapStorageBlock : public virtual IBase {
public:
    virtual int64_t getSize() = 0;
    // Reads the block's bytes back into the buffer; before any `store` CError
    // "uri was not initialized".
    virtual void load(void* buffer) = 0;
    // Writes the block's size of bytes from the buffer, replacing what was stored before.
    virtual void store(const void* buffer) = 0;
};

class ISwapStorageManager : public virtual IBase {
public:
    // A new block of that many bytes; nothing is stored yet.
    virtual P<ISwapStorageBlock> createBlock(int32_t size) = 0;
};

} // namespace tessel
