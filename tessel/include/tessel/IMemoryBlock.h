#pragma once

#include "tessel/IBase.h"
#include "tessel/ISerializable.h"

#include <cstdint>

namespace tessel {

// A counted byte buffer with a size and a capacity; it owns its bytes or borrows them
// from an object it keeps alive. Negative sizes, capacities, offsets and counts raise
// CInvalidArgError. Serialised, a block is its size as a 32-bit integer and then its bytes.
class IMemoryBlock : public virtual IBase, public virtual ISerializable {
public:
    // Room for exactly this capacity (a pooled block only grows); keeps min(size, capacity) bytes.
    virtual void setCapacity(int32_t capacity) = 0;
    virtual void ensureCapacity(int32_t capacity) = 0;
    virtual int32_t getCapacity() const = 0;
    // Bytes beyond the old size are not initialised.
    virtual void setSize(int32_t size) = 0;
    virtual int32_t getSize() const = 0;
    virtual void fill(uint8_t value) = 0;
    virtual const uint8_t* getData() const = 0;
    virtual uint8_t* getData() = 0;
    virtual void assign(const void* source, int32_t length) = 0;
    // The size difference when sizes differ; else -1, 0 or 1 from the first differing byte.
    virtual int32_t compare(const IMemoryBlock* other) const = 0;
    virtual bool startsWith(const IMemoryBlock* other) const = 0;
    virtual void remove(int32_t offset, int32_t count) = 0;
    virtual void append(const IMemoryBlock* other) = 0;
    virtual void append(const void* source, int32_t length) = 0;
    // A borrowing block copies its bytes into a buffer of its own.
    virtual void makeOwnCopy() = 0;
};

} // namespace tessel
