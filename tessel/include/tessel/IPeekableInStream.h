#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

class IMemoryBlock;
class ISignal;

// Look-ahead into an input stream without consuming what was looked at. The look-ahead
// cursor starts at the read position; reads, skips and the position queries of the stream
// bring it back there.
class IPeekableInStream : public virtual IBase {
public:
    // Copies up to `count` bytes from the look-ahead cursor on and moves the cursor behind
    // them; answers how many.
    virtual int32_t peek(void* buffer, int32_t count) = 0;
    // The stream position of the look-ahead cursor.
    virtual int64_t getPeekPosition() = 0;
    // Offset from the read position of the first occurrence of the pattern's bytes within
    // the next `maxLength` bytes, or -1. A set `cancel` signal ends the search early (-1).
    // Consumes nothing.
    virtual int64_t find(const IMemoryBlock* pattern, int32_t maxLength, ISignal* cancel) = 0;
    // Moves the look-ahead cursor back to the read position.
    virtual void resetPeek() = 0;
    // As resetPeek, and drops the bytes held for look-ahead.
    virtual void discardPeekBuffer() = 0;
};

} // namespace tessel
