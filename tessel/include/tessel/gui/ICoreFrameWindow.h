#pragma once

#include "tessel/IAction.h"
#include "tessel/IValueList.h"
#include "tessel/gui/ICoreWindow.h"
#include "tessel/gui/IMask.h"

namespace tessel::gui {

class IFrameWindow;
class IFrameWindowListener;
class IModalFrameWindow;

// A window's creation settings as the factories receive them: the list, and whether
// there is none.
struct SCreationProperties {
    IValueList* list = nullptr;
    bool none = true;
};

// The native side of a frame window. It reads the frame's state from its
// IFrameWindow view when it is built.
class ICoreFrameWindow : public virtual ICoreWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // Null or an empty mask: no shape.
    virtual void setShape(IMask* shape) = 0;
    // 1.0 is opaque.
    virtual void setOpacity(double opacity) = 0;
    virtual void setDestroyAction(IAction* action) = 0;
    virtual P<IAction> getDestroyAction() = 0;
    // Asked before a close, last added first: the first false keeps the window open.
    virtual void addFrameWindowListener(IFrameWindowListener* listener, bool owning) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void centerOnWorkArea() = 0;
    // Shows maximised or restored when visible, else only records.
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    virtual CRect getRestoredRect() = 0;
};

// The native side of a modal frame window.
class ICoreModalFrameWindow : public virtual ICoreFrameWindow {
public:
    // The result a close by the user ends the loop with.
    virtual void setCloseResult(int32_t result) = 0;
    // Disables the owner while it runs; answers the result given to endModal.
    virtual int32_t runModal() = 0;
    virtual void endModal(int32_t result) = 0;
};

// Registered under "tessel.gui.CoreFrameWindowFactory".
class ICoreFrameWindowFactory : public virtual IBase {
public:
    // The new core window goes to the result; CError "Error creating window." on failure.
    virtual void create(P<ICoreFrameWindow>& result, IFrameWindow* frame, SCreationProperties properties) = 0;
    // Over an existing native window, which it never destroys.
    virtual void adopt(P<ICoreFrameWindow>& result, IFrameWindow* frame, void* nativeWindow) = 0;
};

// Registered under "tessel.gui.CoreModalFrameWindowFactory".
class ICoreModalFrameWindowFactory : public virtual IBase {
public:
    virtual void create(P<ICoreModalFrameWindow>& result, IModalFrameWindow* frame, SCreationProperties properties) = 0;
};

} // namespace tessel::gui
