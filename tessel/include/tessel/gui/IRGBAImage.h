#pragma once

#include "tessel/gui/IImage.h"
#include "tessel/gui/IRGBAPixelFormat.h"

#include <cstdint>

namespace tessel::gui {

// A picture held in memory in an RGBA pixel format. Row 0 is the top row; a pixel's
// address is the first row plus y times the (signed) stride plus x times its bytes.
class IRGBAImage : public virtual IImage {
public:
    virtual P<IRGBAPixelFormat> getRGBAPixelFormat() = 0;
    virtual const uint8_t* getBuffer() const = 0;
    virtual uint8_t* getBuffer() = 0;
    virtual int64_t getBufferSize() = 0;
    // Every pixel set to the colour (0x00BBGGRR) and an alpha of opacity (0 to 1).
    virtual void fill(uint32_t color, double opacity) = 0;
    // Every pixel's alpha set; colours kept.
    virtual void setOpacity(double opacity) = 0;
    virtual const uint8_t* getFirstRow() const = 0;
    virtual uint8_t* getFirstRow() = 0;
    virtual void setOpaque(bool opaque) = 0;
    // Reads every pixel's alpha; stores and returns whether all are full.
    virtual bool updateOpaque() = 0;
    virtual int64_t getStride() = 0;
    virtual void mirrorHorizontally() = 0;
    // Upside down by turning the stride; no pixel moves.
    virtual void flipVertically() = 0;
    // Resamples into a new buffer: mode 0 nearest neighbour, 1 bilinear, 2 filtered.
    virtual void resize(int32_t width, int32_t height, int32_t mode) = 0;
};

} // namespace tessel::gui
