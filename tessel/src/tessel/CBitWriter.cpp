#include "tessel/CBitWriter.h"

#include "tessel/CException.h"

#include <algorithm>
#include <limits>

namespace tessel {

CBitWriter::CBitWriter(int bitOrder, int32_t growthStep) : m_bitOrder(bitOrder), m_growthStep(growthStep) {
    if (growthStep < 1)
        throw CInvalidArgError(String(u"growthStep"), String(u"CBitWriter::CBitWriter"), this);
}

void CBitWriter::writeBits(uint64_t value, int n) {
    int taken = 0;
    while (n > 0) {
        if (m_bitsLeft == 0) {
            const int32_t next = m_byteIndex + 1;
            if (next == m_block.getCapacity()) {
                if (next > std::numeric_limits<int32_t>::max() - m_growthStep)
                    throw CInvalidObjectStateError(String(u"the bit writer is full"), this);
                // The size keeps the bytes so far through the reallocation.
                m_block.setSize(next);
                m_block.setCapacity(next + m_growthStep);
            }
            m_byteIndex = next;
            m_block.getData()[m_byteIndex] = 0;
            m_bitsLeft = 8;
        }
        const int k = std::min(n, m_bitsLeft);
        n -= k;
        const uint64_t mask = (uint64_t(1) << k) - 1;
        uint64_t bits;
        if (m_bitOrder == 1) {
            bits = n < 64 ? (value >> n) & mask : 0;
            bits <<= m_bitsLeft - k;
        } else {
            bits = taken < 64 ? (value >> taken) & mask : 0;
            bits <<= 8 - m_bitsLeft;
        }
        taken += k;
        m_block.getData()[m_byteIndex] |= uint8_t(bits);
        m_bitsLeft -= k;
    }
    if (m_byteIndex >= 0)
        m_bitsWritten = std::max<int64_t>(m_bitsWritten, int64_t(m_byteIndex) * 8 + 8 - m_bitsLeft);
}

const uint8_t* CBitWriter::getData() const {
    return m_block.getData();
}

int32_t CBitWriter::getByteCount() const {
    return int32_t((m_bitsWritten + 7) / 8);
}

int32_t CBitWriter::getCapacity() const {
    return m_block.getCapacity();
}

} // namespace tessel
