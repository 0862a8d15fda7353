#pragma once

#include "tessel/gui/IDraw.h"
#include "tessel/gui/IWindowSystem.h"
#include "tessel/gui/win32/IWin32Brush.h"
#include "tessel/gui/win32/wxHandles.h"

#include <cstdint>

namespace tessel::gui::win32 {

class CDoubleBuffer;
class IWin32CoreWindow;

// The native window system as the core windows and surfaces use it.
class IWin32WindowSystem : public virtual IWindowSystem {
public:
    // Core windows whose mouse-inside state the window system polls.
    virtual void registerCoreWindow(IWin32CoreWindow* window) = 0;
    virtual void unregisterCoreWindow(IWin32CoreWindow* window) = 0;
    // The shared brush of a colour (0x00BBGGRR).
    virtual P<IWin32Brush> getBrush(uint32_t color) = 0;
    virtual void registerMenu(IBase* menu, HMENU handle) = 0;
    virtual bool unregisterMenu(IBase* menu) = 0;
    // A buffer for painting the target's clip; the window is not used.
    virtual P<CDoubleBuffer> getDoubleBuffer(HWND window, IDraw* target) = 0;
    virtual void returnDoubleBuffer(CDoubleBuffer* buffer) = 0;
    virtual P<IBase> getMenuByHandle(HMENU handle) = 0;
    // wx tells windows when the mouse leaves them; nothing needs asking for.
    virtual bool trackMouseEvent(HWND window, int32_t flags, int32_t hoverTime) = 0;
    virtual bool trackMouseLeave(HWND window) = 0;
    // `alpha` 0 to 255 becomes the window's transparency; the colour key is not supported.
    virtual bool setLayeredWindowAttributes(HWND window, uint32_t colorKey, uint8_t alpha, int32_t flags) = 0;
    // Visual-style themes are not offered: every operation fails and no theme opens.
    virtual HTHEME openThemeData(HWND window, const String& classList) = 0;
    virtual HRESULT drawThemeBackground(HTHEME theme, IDraw* draw, int32_t part, int32_t state, const CRect& rect,
                                        const CRect* clip) = 0;
    virtual bool isThemeBackgroundPartiallyTransparent(HTHEME theme, int32_t part, int32_t state) = 0;
    virtual HRESULT getThemeBackgroundContentRect(HTHEME theme, IDraw* draw, int32_t part, int32_t state,
                                                  const CRect& bounds, CRect& content) = 0;
    virtual HRESULT getThemeBackgroundExtent(HTHEME theme, IDraw* draw, int32_t part, int32_t state,
                                             const CRect& content, CRect& extent) = 0;
    virtual HRESULT drawThemeText(HTHEME theme, IDraw* draw, int32_t part, int32_t state, const String& text,
                                  int32_t length, int32_t flags, int32_t flags2, const CRect& rect) = 0;
    virtual HRESULT closeThemeData(HTHEME theme) = 0;
};

} // namespace tessel::gui::win32
