#pragma once

#include "tessel/gui/ICoreWindow.h"
#include "tessel/gui/win32/wxHandles.h"

#include <cstdint>

namespace tessel::gui::win32 {

// A core window over a native window.
class IWin32CoreWindow : public virtual ICoreWindow {
public:
    // The native window; null once it has been destroyed.
    virtual HWND getHandle() = 0;
    // 1001 first, then one more each time.
    virtual int32_t allocateControlId() = 0;
    // Tells the cross listeners when the state changes.
    virtual void setMouseInside(bool inside) = 0;
    // Rect listeners hear of moves and sizes only at the end of an interactive size loop.
    virtual void setDeferRectEvents(bool defer) = 0;
    virtual bool getDeferRectEvents() = 0;
};

} // namespace tessel::gui::win32
