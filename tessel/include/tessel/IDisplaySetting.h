#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// One display mode.
class IDisplaySetting : public virtual IBase {
public:
    // Pixels.
    virtual void getSize(int32_t& width, int32_t& height) = 0;
    // The display's place on the desktop.
    virtual void getPosition(int32_t& x, int32_t& y) = 0;
    // Refresh rate in Hz.
    virtual int32_t getFrequency() = 0;
    virtual int32_t getBitsPerPixel() = 0;
    // Logical pixels per inch.
    virtual int32_t getLogPixels() = 0;
};

} // namespace tessel
