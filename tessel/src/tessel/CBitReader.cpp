#include "tessel/CBitReader.h"

#include "tessel/CException.h"
#include "tessel/CStreamError.h"

#include <algorithm>
#include <limits>

namespace tessel {

CBitReader::CBitReader(const uint8_t* data, int32_t size, int bitOrder, uint64_t startBit) {
    reset(data, size, bitOrder, startBit);
}

void CBitReader::reset(const uint8_t* data, int32_t size, int bitOrder, uint64_t startBit) {
    if (size < 0 || (size > 0 && !data))
        throw CInvalidArgError(String(u"data"), String(u"CBitReader::reset"), this);
    if (startBit / 8 > uint64_t(std::numeric_limits<int32_t>::max()))
        throw CInvalidArgError(String(u"startBit"), String(u"CBitReader::reset"), this);
    m_bitOrder = bitOrder;
    m_data = data;
    m_size = size;
    m_byteIndex = int32_t(startBit / 8);
    m_bitsLeft = 8 - int(startBit % 8);
}

int64_t CBitReader::getBitPosition() const {
    return int64_t(m_byteIndex) * 8 + 8 - m_bitsLeft;
}

uint32_t CBitReader::readBits(int n) {
    if (n <= 0)
        return 0;
    const int64_t available = (int64_t(m_size) - m_byteIndex - 1) * 8 + m_bitsLeft;
    if (n > available)
        throw CEndOfStreamError();
    uint64_t result = 0;
    int taken = 0;
    while (n > 0) {
        const int k = std::min(n, m_bitsLeft);
        const uint32_t b = m_data[m_byteIndex];
        const uint64_t mask = (uint64_t(1) << k) - 1;
        if (m_bitOrder == kMostSignificantFirst) {
            const uint64_t bits = (b >> (m_bitsLeft - k)) & mask;
            result = (result << k) | bits;
        } else {
            const uint64_t bits = (b >> (8 - m_bitsLeft)) & mask;
            if (taken < 64)
                result |= bits << taken;
        }
        taken += k;
        m_bitsLeft -= k;
        n -= k;
        if (m_bitsLeft == 0) {
            ++m_byteIndex;
            m_bitsLeft = 8;
        }
    }
    return uint32_t(result);
}

} // namespace tessel
