#pragma once

#include "tessel/IAction.h"
#include "tessel/IFrailEnum.h"
#include "tessel/gui/IMask.h"
#include "tessel/gui/IWindow.h"

namespace tessel::gui {

class IFrameWindow;

// Hears of the user closing a frame window, last added first.
class IFrameWindowListener : public virtual IBase {
public:
    // False keeps the frame open.
    virtual bool canClose(IFrameWindow* frame) = 0;
    // After no listener vetoed.
    virtual void onClose(IFrameWindow* frame) = 0;
};

// A top-level window with a native frame. Screen rectangles of windows are measured up to
// the first one. Every property is kept by the frame and passed on to its core frame
// window while one exists, so it survives a re-created native window.
class IFrameWindow : public virtual IWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() = 0;
    // Null: no shape. A mask also sizes the window to itself.
    virtual void setShape(IMask* shape) = 0;
    virtual P<IMask> getShape() = 0;
    // 1.0 is opaque.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual bool isAlwaysOnTop() = 0;
    // 0: overlapped with caption and borders; any other value: pop-up.
    virtual int32_t getFrameStyle() = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    // The normal (not maximised) rectangle.
    virtual CRect getRestoreRect() = 0;
    // Re-creates the native window with the stored properties.
    virtual void setOwner(IWindow* owner) = 0;
    // A native window to adopt instead of making one; null makes one.
    virtual void setNativeHandle(void* nativeWindow) = 0;
    virtual P<IWindow> getOwner() = 0;
    // Kept for the core frame window; the frame never runs it.
    virtual void setCloseAction(IAction* action) = 0;
    virtual P<IAction> getCloseAction() = 0;
    virtual void addFrailFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual P<IFrailEnum> getFrameWindowListeners() = 0;
    // Sizes the window to its content at about width / height = ratio; the mode goes to
    // computeSizeHint.
    virtual void fitToAspectRatio(int32_t mode, double ratio) = 0;
    // Sizes the window to its content; a preset's non-zero dimensions replace the current
    // ones, and its fixed ones stay.
    virtual void fitToContent(int32_t mode, const SSizeHint* preset) = 0;
    // Centred over the other window, or, for null, in the screen's work area.
    virtual void centerOn(IWindow* other) = 0;
    virtual void centerOnOwner() = 0;
};

} // namespace tessel::gui
