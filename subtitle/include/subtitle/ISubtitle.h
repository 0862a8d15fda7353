#pragma once

#include "subtitle/ISubtitlePicture.h"

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace subtitle {

// One timed subtitle.
class ISubtitle : public virtual tessel::IBase {
public:
    // Seconds; -1 when the file gave none.
    virtual double getStart() = 0;
    virtual double getEnd() = 0;
    virtual tessel::String getText() = 0;
    // The text in the colour (0xRRGGBB's bits as 0x00BBGGRR, a Windows colour value) with
    // a rim of the inverted colour, on a transparent picture of the size.
    virtual tessel::P<ISubtitlePicture> createPicture(uint32_t color, int32_t width, int32_t height) = 0;
};

} // namespace subtitle
