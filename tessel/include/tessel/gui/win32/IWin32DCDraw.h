#pragma once

#include "tessel/gui/IDraw.h"
#include "tessel/gui/win32/gdiHandles.h"

namespace tessel::gui::win32 {

// A drawing surface over a device context.
class IWin32DCDraw : public virtual IDraw {
public:
    // The cairo context drawn on, also while a surface buffers its drawing elsewhere.
    virtual HDC getHDC() = 0;
};

} // namespace tessel::gui::win32
