#pragma once

#include "ursa/IInterface.h"

#include <cstdint>

namespace ursa {

// The part of a read stream that weak streams share (id 163).
class IReadStreamBase : public IInterface {
public:
    // Bytes read; fewer than asked only at the end or on a failure.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Bytes read, at least one unless at the end or failed.
    virtual uint32_t ReadSome(void* buffer, uint32_t count) = 0;
    // True at the end of the data or after a failure.
    virtual bool IsEnd() = 0;
    virtual bool HasFailed() = 0;
    virtual uint64_t GetPosition() = 0;
    // Reserved; streams answer false.
    virtual bool Reserved9() = 0;

protected:
    ~IReadStreamBase() = default;
};

// The engine's read stream (id 12): a byte source read front to back. Positions and
// sizes are unsigned byte counts.
class IReadStream : public IReadStreamBase {
public:
    // True when all `count` bytes were read.
    virtual bool ReadExact(void* buffer, uint32_t count) = 0;
    // True when all `count` bytes were skipped.
    virtual bool Skip(uint32_t count) = 0;
    virtual uint64_t GetSize() = 0;
    // Back to the first byte.
    virtual bool Rewind() = 0;
    // Reserved; streams answer false.
    virtual bool Reserved14() = 0;

protected:
    ~IReadStream() = default;
};

} // namespace ursa
