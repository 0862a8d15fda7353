#pragma once

#include "tessel/IBase.h"
#include "tessel/gui/CSize.h"

#include <cstdint>

namespace tessel::gui {

// A shape as one byte per pixel, row after row, rows `width` bytes apart; a nonzero
// byte is inside the shape.
class IMask : public virtual IBase {
public:
    // Makes the mask fit a window of that size; true when its bytes changed.
    virtual bool update(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    virtual const uint8_t* getBytes() = 0;
};

} // namespace tessel::gui
