#pragma once

#include "tessel/gui/IPixelFormat.h"

#include <cstdint>

namespace tessel::gui {

// A pixel of up to four channels, each a run of bits of the pixel's little-endian value.
// Channel indices: 0 red, 1 green, 2 blue, 3 alpha. A channel of 0 bits is absent.
class IRGBAPixelFormat : public virtual IPixelFormat {
public:
    virtual int32_t getBitsPerPixel() const = 0;
    virtual int32_t getRedBits() const = 0;
    virtual int32_t getGreenBits() const = 0;
    virtual int32_t getBlueBits() const = 0;
    virtual int32_t getAlphaBits() const = 0;
    virtual int32_t getRedOffset() const = 0;
    virtual int32_t getGreenOffset() const = 0;
    virtual int32_t getBlueOffset() const = 0;
    virtual int32_t getAlphaOffset() const = 0;
    // CInvalidArgError for a channel other than 0 to 3.
    virtual int32_t getChannelBits(int32_t channel) const = 0;
    virtual int32_t getChannelOffset(int32_t channel) const = 0;
};

} // namespace tessel::gui
