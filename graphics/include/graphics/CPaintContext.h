#pragma once

#include "graphics/SMatrix.h"
#include "graphics/geometry.h"

#include <cstdint>

class wxDC;

namespace graphics {

class TEffectGraphicsContext;

// Where and how one painting pass paints.
class CPaintContext {
public:
    CPaintContext(wxDC* targetDC, void* paintOwner) : dc(targetDC), owner(paintOwner) {}

    CPaintContext copyWithTarget(wxDC* targetDC, void* paintOwner) const {
        CPaintContext copy = *this;
        copy.dc = targetDC;
        copy.owner = paintOwner;
        return copy;
    }

    wxDC* dc;
    SMatrix matrix;
    SRect deviceRect;
    SRect visibleRect;
    SRect extraRect;
    bool flag = false;
    int32_t mode = 0; // 2 design, 6 reacting to the pointer
    void* owner;
    int32_t renderOption = 0;
    double zoom = 1.0;
    int32_t redrawDelay = 0;
    TEffectGraphicsContext* graphicsContext = nullptr;
};

} // namespace graphics
