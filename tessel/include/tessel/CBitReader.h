#pragma once

#include "tessel/CObject.h"

#include <cstdint>

namespace tessel {

// Reads bit fields from a byte buffer it does not own. Bit order 1 takes the highest
// bit of a byte first and assembles fields high bits first; any other order takes
// bit 0 first and assembles fields low bits first.
class CBitReader : public CObject {
public:
    static constexpr int kMostSignificantFirst = 1;
    static constexpr int kLeastSignificantFirst = 0;

    CBitReader(const uint8_t* data, int32_t size, int bitOrder, uint64_t startBit = 0);

    void reset(const uint8_t* data, int32_t size, int bitOrder, uint64_t startBit = 0);
    int64_t getBitPosition() const;
    // n <= 0 gives 0; more than 32 bits give the low 32 of the field. Reading beyond
    // the data raises CEndOfStreamError and leaves the position where it was.
    uint32_t readBits(int n);

private:
    int m_bitOrder = kLeastSignificantFirst;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_byteIndex = 0;
    int m_bitsLeft = 8;
};

} // namespace tessel
