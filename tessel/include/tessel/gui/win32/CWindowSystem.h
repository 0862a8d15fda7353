#pragma once

#include "tessel/IMultiFormatData.h"
#include "tessel/ISystem.h"
#include "tessel/TCleaningSimpleArray.h"
#include "tessel/TSimpleArray.h"
#include "tessel/gui/CWindowSystemBase.h"
#include "tessel/gui/win32/CDoubleBuffer.h"
#include "tessel/gui/win32/CMouseCursor.h"
#include "tessel/gui/win32/IWin32WindowSystem.h"

#include <memory>

namespace tessel::win32 {
class CMessageWindow;
class CWindowTimer;
} // namespace tessel::win32

namespace tessel::gui::win32 {

// The native window system of the process: the factories of the core windows, the
// standard cursors, the default font, the brush cache and the double-buffer pool. A hidden
// message window's timer runs the workers and the mouse polling on the GUI thread.
class CWindowSystem : public CWindowSystemBase, public virtual IWin32WindowSystem {
public:
    // A solid brush shared by everyone asking for its colour; it leaves the cache when its
    // last reference goes, under the window system's lock, so that no lookup finds a brush
    // that is going.
    class CBrush : public CObject, public virtual IWin32Brush {
    public:
        CBrush(CWindowSystem* owner, uint32_t color);
        ~CBrush() override;
        const wxBrush* getHBRUSH() override;
        uint32_t getColor() override { return m_color; }
        void release() override;
        // The window system is going.
        void forgetOwner() { m_owner = nullptr; }

    private:
        CWindowSystem* m_owner;
        uint32_t m_color;
        std::unique_ptr<wxBrush> m_brush;
    };

    CWindowSystem();
    ~CWindowSystem() override;

    // Called once, right after construction, by the window system's creator: registers the
    // factories of the core controls that exist.
    void init();

    // Standard cursor kinds 0 to 11; CInvalidArgError for others.
    P<IMouseCursor> getStandardCursor(int32_t kind) override;
    P<IFont> getDefaultFont() override;
    // `data` is the IMultiFormatData dragged (CCastError otherwise); `options` null for a
    // left-button drag allowing copy, move and link, or an IValueList with "dragButton"
    // and "allowedEffects".
    P<IDragDropOperation> createDragDropOperation(IBase* data, IBase* options) override;
    P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data, int32_t dragButton,
                                                  int32_t allowedEffects);
    CSize getScreenSize() override;
    CPoint getPointerPosition() override;
    CRect getWorkArea() override;
    // Off: the message window and its timer go; on: new ones on the calling thread.
    void setWorkerTimerEnabled(bool enabled) override;
    P<IDraw> createImageDraw(const CSize& size) override;

    void registerCoreWindow(IWin32CoreWindow* window) override;
    void unregisterCoreWindow(IWin32CoreWindow* window) override;
    P<IWin32Brush> getBrush(uint32_t color) override;
    void registerMenu(IBase* menu, HMENU handle) override;
    bool unregisterMenu(IBase* menu) override;
    P<CDoubleBuffer> getDoubleBuffer(HWND window, IDraw* target) override;
    void returnDoubleBuffer(CDoubleBuffer* buffer) override;
    P<IBase> getMenuByHandle(HMENU handle) override;
    bool trackMouseEvent(HWND window, int32_t flags, int32_t hoverTime) override;
    bool trackMouseLeave(HWND window) override;
    bool setLayeredWindowAttributes(HWND window, uint32_t colorKey, uint8_t alpha, int32_t flags) override;
    HTHEME openThemeData(HWND window, const String& classList) override;
    HRESULT drawThemeBackground(HTHEME theme, IDraw* draw, int32_t part, int32_t state, const CRect& rect,
                                const CRect* clip) override;
    bool isThemeBackgroundPartiallyTransparent(HTHEME theme, int32_t part, int32_t state) override;
    HRESULT getThemeBackgroundContentRect(HTHEME theme, IDraw* draw, int32_t part, int32_t state,
                                          const CRect& bounds, CRect& content) override;
    HRESULT getThemeBackgroundExtent(HTHEME theme, IDraw* draw, int32_t part, int32_t state, const CRect& content,
                                     CRect& extent) override;
    HRESULT drawThemeText(HTHEME theme, IDraw* draw, int32_t part, int32_t state, const String& text,
                          int32_t length, int32_t flags, int32_t flags2, const CRect& rect) override;
    HRESULT closeThemeData(HTHEME theme) override;

    // Runs the workers, then tells each polled core window whether the mouse is over it.
    void work() override;
    // The base's interval, then the timer's by the interval rule.
    void recomputeInterval() override;

    // The timer's interval now; 0 without a timer.
    int32_t getTimerInterval();
    // The brushes alive now.
    int32_t getBrushCount();
    // The buffers waiting in the pool, oldest first.
    int32_t getPooledBufferCount() const { return m_doubleBufferPool.getCount(); }
    CDoubleBuffer* getPooledBuffer(int32_t index) const { return m_doubleBufferPool[index].get(); }

private:
    class CTimerListener;
    struct SMenuRecord {
        IBase* menu = nullptr;
        HMENU handle = nullptr;
    };

    void createMessageWindow();
    void destroyMessageWindow();
    void pollMouse();
    void removeBrush(CBrush* brush);
    P<IMutex> lock();

    P<IMutex> m_windowSystemLock;
    P<tessel::win32::CWindowTimer> m_timer;
    P<CTimerListener> m_timerListener;
    TSimpleArray<IWin32CoreWindow*> m_coreWindows{10};
    TSimpleArray<CBrush*> m_brushes{10};
    TSimpleArray<SMenuRecord> m_menuRecords{10};
    std::vector<P<CMouseCursor>> m_standardCursors;
    TCleaningSimpleArray<P<CDoubleBuffer>> m_doubleBufferPool{10};
    P<IFont> m_defaultFont;
    P<ISystem> m_system;
};

// The timer interval for the workers' interval: 100 ms without one, never below 20 ms.
int32_t windowTimerInterval(int32_t workerInterval);

} // namespace tessel::gui::win32
