#pragma once

#include "tessel/CObject.h"

#include <cstdint>
#include <vector>

namespace freedb {

// The table of contents of an audio CD and the CDDB disc id computed from it. Blocks are
// CD frames (1/75 s).
class CFreeDBDiscInfo : public tessel::CObject {
public:
    CFreeDBDiscInfo() = default;

    // Appends one track; the disc id is unknown (-1) until computed again.
    void addTrack(int32_t startBlock, int32_t pregapBlocks, int32_t lengthBlocks);
    // Fills the frame offsets, the playing length and the disc id. Only the first track's
    // pregap counts; later tracks sit behind the standard 150-frame lead-in.
    void computeDiscId();
    void assign(const CFreeDBDiscInfo& other);

    int32_t getDiscId() const { return m_discId; }
    int32_t getTrackCount() const { return int32_t(m_length.size()); }
    // 0 for a track whose offset was not computed.
    int32_t getTrackOffset(int32_t i) const;
    int32_t getLengthSeconds() const { return m_lengthSeconds; }

private:
    std::vector<int32_t> m_start;
    std::vector<int32_t> m_pregap;
    std::vector<int32_t> m_length;
    std::vector<int32_t> m_offset;
    int32_t m_discId = -1;
    int32_t m_lengthSeconds = 0;
};

} // namespace freedb
