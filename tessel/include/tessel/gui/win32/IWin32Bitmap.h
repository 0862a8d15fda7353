#pragma once

#include "tessel/IBase.h"
#include "tessel/gui/win32/gdiHandles.h"

namespace tessel::gui::win32 {

class IWin32Bitmap : public virtual IBase {
public:
    // Still owned by the bitmap object.
    virtual HBITMAP getHBITMAP() = 0;
};

} // namespace tessel::gui::win32
