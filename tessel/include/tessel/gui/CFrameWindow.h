#pragma once

#include "tessel/TFrailArray.h"
#include "tessel/gui/CWindow.h"
#include "tessel/gui/ICoreFrameWindow.h"
#include "tessel/gui/IFrameWindow.h"

namespace tessel::gui {

// A top-level window over a core frame window made by the factory registered under
// "tessel.gui.CoreFrameWindowFactory". It is realized when it is built, hidden until made
// visible, and copies the native rectangle and maximised state back before it lets its
// core go.
class CFrameWindow : public CWindow, public virtual IFrameWindow {
public:
    // Realizes through the given window system, or else the process-wide one.
    CFrameWindow(int32_t frameStyle, const String& title, IAction* closeAction, IValueList* settings = nullptr,
                 IWindowSystem* windowSystem = nullptr);
    ~CFrameWindow() override;

    void setResizable(bool resizable) override;
    bool isResizable() override;
    void setShape(IMask* shape) override;
    P<IMask> getShape() override;
    void setOpacity(double opacity) override;
    double getOpacity() override;
    void setAlwaysOnTop(bool onTop) override;
    bool isAlwaysOnTop() override;
    int32_t getFrameStyle() override;
    void setMaximized(bool maximized) override;
    bool isMaximized() override;
    CRect getRestoreRect() override;
    void setOwner(IWindow* owner) override;
    void setNativeHandle(void* nativeWindow) override;
    P<IWindow> getOwner() override;
    void setCloseAction(IAction* action) override;
    P<IAction> getCloseAction() override;
    void addFrailFrameWindowListener(IFrameWindowListener* listener) override;
    void addFrameWindowListener(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    P<IFrailEnum> getFrameWindowListeners() override;
    void fitToAspectRatio(int32_t mode, double ratio) override;
    void fitToContent(int32_t mode, const SSizeHint* preset) override;
    void centerOn(IWindow* other) override;
    void centerOnOwner() override;

    // A frame needs no parent to realize.
    void realize() override;
    // Read from the native window while there is one.
    CPoint getPosition() override;
    CSize getSize() override;
    CRect getRect() override;
    // On an unrealized maximised frame these restore the normal rectangle first.
    void setPosition(const CPoint& position) override;
    void setSize(const CSize& size) override;
    void setRect(const CRect& rect) override;
    void place(const CPoint& position) override;

protected:
    // Leaves the frame's own settings to init, which the caller runs next.
    explicit CFrameWindow(IValueList* settings, IWindowSystem* windowSystem);
    // Hidden without telling anyone, titled, then realized.
    virtual void init(int32_t frameStyle, const String& title, IAction* closeAction);
    P<ICoreWindow> createCoreWindow() override;
    void detachCoreWindow() override;
    void setCoreFrame(ICoreFrameWindow* core);
    // Copies the native rectangle, restore rectangle and maximised state.
    void syncFromCore();

private:
    // True when the maximised state of an unrealized frame was dropped for the restore
    // rectangle.
    bool restoreBeforeMove();

    int32_t m_frameStyle = 0;
    P<IAction> m_closeAction;
    TFrailArray<IFrameWindowListener> m_listeners;
    P<ICoreFrameWindow> m_coreFrame;
    P<IWindow> m_owner;
    void* m_nativeHandle = nullptr;
    P<IMask> m_shape;
    CRect m_restoreRect;
    bool m_maximized = false;
    bool m_resizable = true;
    bool m_alwaysOnTop = false;
    double m_opacity = 1.0;
};

} // namespace tessel::gui
