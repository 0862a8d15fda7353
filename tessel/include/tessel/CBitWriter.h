#pragma once

#include "tessel/CMemoryBlock.h"
#include "tessel/CObject.h"

#include <cstdint>

namespace tessel {

// Writes bit fields into a block that grows by a fixed step, in either bit order (see
// CBitReader).
class CBitWriter : public CObject {
public:
    // A step below 1 raises CInvalidArgError.
    CBitWriter(int bitOrder, int32_t growthStep);

    // Appends the low n bits of the value; n <= 0 writes nothing.
    void writeBits(uint64_t value, int n);
    const uint8_t* getData() const;
    // Whole bytes touched so far.
    int32_t getByteCount() const;
    // Room in the block, which grows by the step.
    int32_t getCapacity() const;

private:
    int m_bitOrder;
    CMemoryBlock m_block;
    int32_t m_growthStep;
    int32_t m_byteIndex = -1;
    int m_bitsLeft = 0;
    int64_t m_bitsWritten = 0;
};

} // namespace tessel
