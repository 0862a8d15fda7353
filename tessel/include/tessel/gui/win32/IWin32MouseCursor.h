#pragma once

#include "tessel/gui/IMouseCursor.h"
#include "tessel/gui/win32/wxHandles.h"

namespace tessel::gui::win32 {

class IWin32MouseCursor : public virtual IMouseCursor {
public:
    // Stable for the object's life; needs a running wx GUI application.
    virtual HCURSOR getHandle() = 0;
};

} // namespace tessel::gui::win32
