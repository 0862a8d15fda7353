#pragma once

#include "ursa/IInterface.h"

#include <cstdint>

namespace ursa {

// The engine's read stream: a byte source read front to back. Positions and sizes are
// unsigned byte counts; the operations that can fail answer success.
class IReadStream : public IInterface {
public:
    virtual uint64_t GetPosition() = 0;
    // True when all `count` bytes were read.
    virtual bool ReadExact(void* buffer, uint32_t count) = 0;
    // True when all `count` bytes were skipped.
    virtual bool Skip(uint32_t count) = 0;
    virtual uint64_t GetSize() = 0;
    // Back to the first byte.
    virtual bool Rewind() = 0;

protected:
    ~IReadStream() = default;
};

} // namespace ursa
