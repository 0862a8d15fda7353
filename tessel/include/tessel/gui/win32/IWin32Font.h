#pragma once

#include "tessel/gui/IFont.h"
#include "tessel/gui/win32/gdiHandles.h"

namespace tessel::gui::win32 {

class IWin32Font : public virtual IFont {
public:
    // Still owned by the font object.
    virtual HFONT getHFONT() = 0;
};

} // namespace tessel::gui::win32
