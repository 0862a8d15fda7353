#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel::media {

class CAudioFormat;

// The levels of one buffer, 0.0 to 1.0; a mono buffer carries its level on both sides.
class CVolumeInfo : public CObject {
public:
    CVolumeInfo(double left, double right) : m_left(left), m_right(right) {}

    double getLeftLevel() const { return m_left; }
    double getRightLevel() const { return m_right; }
    int32_t getChannels() const { return 2; }

private:
    double m_left;
    double m_right;
};

class CVolumeHelper {
public:
    // The levels of the block's first frame; null (and a warning in the log) for other
    // than 1 or 2 channels.
    static P<CVolumeInfo> getVolume(const void* data, int32_t size, CAudioFormat* format);
    // Scales 1, 2 and 4-byte samples in place, saturating at the sample range; other
    // widths are left alone.
    static void applyVolume(void* data, int32_t size, CAudioFormat* format, double factor);
};

} // namespace tessel::media
