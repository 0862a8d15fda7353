#include "freedb/CFreeDBDiscInfo.h"

namespace freedb {

namespace {

int32_t digitSum(int32_t n) {
    int32_t sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

} // namespace

void CFreeDBDiscInfo::addTrack(int32_t startBlock, int32_t pregapBlocks, int32_t lengthBlocks) {
    m_start.push_back(startBlock);
    m_pregap.push_back(pregapBlocks);
    m_length.push_back(lengthBlocks);
    m_discId = -1;
}

void CFreeDBDiscInfo::computeDiscId() {
    const size_t n = m_length.size();
    m_offset.assign(n, 0);
    if (n == 0) {
        m_discId = 0;
        m_lengthSeconds = 0;
        return;
    }
    // 64-bit sums: a hostile table of contents must not overflow.
    for (size_t i = 0; i < n; ++i)
        m_offset[i] = int32_t(int64_t(m_start[i]) + (i == 0 ? m_pregap[0] : 150));
    const int64_t first = m_offset[0];
    const int64_t end = int64_t(m_offset[n - 1]) + m_length[n - 1];
    m_lengthSeconds = int32_t((end - first) / 75);
    uint32_t checksum = 0;
    for (size_t i = 0; i < n; ++i)
        checksum += uint32_t(digitSum(m_offset[i] / 75));
    const uint32_t seconds = uint32_t(end / 75 - first / 75);
    m_discId = int32_t(((checksum % 255) << 24) | (seconds << 8) | uint32_t(n));
}

void CFreeDBDiscInfo::assign(const CFreeDBDiscInfo& other) {
    m_start = other.m_start;
    m_pregap = other.m_pregap;
    m_length = other.m_length;
    m_offset = other.m_offset;
    m_discId = other.m_discId;
    m_lengthSeconds = other.m_lengthSeconds;
}

int32_t CFreeDBDiscInfo::getTrackOffset(int32_t i) const {
    return i >= 0 && size_t(i) < m_offset.size() ? m_offset[size_t(i)] : 0;
}

} // namespace freedb
