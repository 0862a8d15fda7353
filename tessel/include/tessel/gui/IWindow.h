#pragma once

#include "tessel/IConstEnum.h"
#include "tessel/IEvent.h"
#include "tessel/IFrailEnum.h"
#include "tessel/IKeyTrigger.h"
#include "tessel/IObservableValueList.h"
#include "tessel/gui/ILayoutGroup.h"
#include "tessel/gui/windowListeners.h"

#include <vector>

namespace tessel::gui {

class ICoreWindow;
class IFont;
class IKeyEvent;
class IMouseCursor;
class IWindow;
class IWindowSystem;

// A plain callback of a window's wheel or key callback list, called with the event.
using WindowEventCallback = void (*)(void* userData, IWindow* window, IEvent* event);
struct SWindowCallback {
    WindowEventCallback function = nullptr;
    void* userData = nullptr;
};
using WindowCallbackList = std::vector<SWindowCallback>;

// Answers the focus order of windows, asked with the window whose traversal it is.
class IFocusTraversal : public virtual IBase {
public:
    virtual P<IWindow> getFirstFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getNextFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getLastFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getPreviousFocusWindow(IWindow* window) = 0;
};

// Adjusts a window's computed size hint of one mode.
class ISizeHintProvider : public virtual IBase {
public:
    virtual void adjustSizeHint(IWindow* window, SSizeHint& hint) = 0;
};

// The platform-neutral window: it keeps its state itself and passes every change on to
// its core window while one exists. Listener kinds have four operations: add without a
// reference, add with one, remove (false when it was not there) and enumerate.
class IWindow : public virtual ILayoutGroup {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    // Handed to the core window unchanged.
    virtual void setCoreData(IBase* data) = 0;
    virtual P<IBase> getCoreData() = 0;
    // Colours are 0x00BBGGRR; the getters answer false while the default applies.
    virtual void setTextColor(int32_t color) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(int32_t& color) = 0;
    virtual void setBackgroundColor(int32_t color) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(int32_t& color) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    // Visible itself and in every ancestor; false without a core window.
    virtual bool isShown() = 0;
    // In the coordinates its frame window is placed in.
    virtual CRect getScreenRect() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void setFocus() = 0;
    virtual bool hasFocus() = 0;
    virtual void setSkin(int32_t skin) = 0;
    // Modes 0 to 2.
    virtual void setSizeHintProvider(int32_t mode, ISizeHintProvider* provider) = 0;
    virtual P<ISizeHintProvider> getSizeHintProvider(int32_t mode) = 0;
    virtual void setFocusTraversal(IFocusTraversal* traversal) = 0;
    virtual P<IFocusTraversal> getFocusTraversal() = 0;
    virtual P<IWindow> getFirstFocusWindow() = 0;
    virtual P<IWindow> getNextFocusWindow() = 0;
    virtual P<IWindow> getLastFocusWindow() = 0;
    virtual P<IWindow> getPreviousFocusWindow() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize clientSizeToWindowSize(const CSize& size) = 0;
    virtual CSize clientSizeToFrameSize(const CSize& size) = 0;
    virtual CSize windowSizeToClientSize(const CSize& size) = 0;
    virtual CPoint getLayoutOrigin(const CPoint& position) = 0;
    virtual CPoint getClientOffset() = 0;

    virtual void addMouseCrossListenerWeak(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual P<IFrailEnum> getMouseCrossListeners() = 0;
    virtual void addMouseMoveListenerWeak(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual P<IFrailEnum> getMouseMoveListeners() = 0;
    virtual void addMouseButtonListenerWeak(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual P<IFrailEnum> getMouseButtonListeners() = 0;
    virtual void addMouseDragListenerWeak(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual P<IFrailEnum> getMouseDragListeners() = 0;
    // The native window calls them with wheel and key events.
    virtual WindowCallbackList& getWheelCallbacks() = 0;
    virtual WindowCallbackList& getKeyCallbacks() = 0;

    // The core window's platform interfaces; null without a core window.
    virtual P<IBase> getPlatformWindow() = 0;
    virtual P<IBase> getPlatformWindowBase() = 0;
    virtual P<ICoreWindow> getCoreWindow() = 0;
    virtual bool hasCoreWindow() = 0;
    virtual void unrealize() = 0;
    virtual void realize() = 0;
    virtual void refreshWindowSystem() = 0;

    // Into the given layout group, or this window's own for null.
    virtual void addChild(IWindow* child, ILayoutGroup* group) = 0;
    virtual bool removeChild(IWindow* child) = 0;
    virtual void removeAllChildren() = 0;
    virtual P<IWindow> findChild(const String& name, bool recursive) = 0;
    virtual P<IConstEnum> getChildren() = 0;
    // Bottom-most first.
    virtual P<IConstEnum> getStackedChildren() = 0;
    virtual P<IWindow> getParentWindow() = 0;
    virtual void removeFromParent() = 0;
    // Used by the parent's addChild and removeChild.
    virtual void setParentWindow(IWindow* parent) = 0;
    virtual void clearParentWindow(IWindow* parent) = 0;
    virtual void raiseChild(IWindow* child) = 0;
    // Null for the whole window.
    virtual void redrawRect(const CRect* rect, bool flag) = 0;
    virtual void invalidateRect(const CRect* rect, bool flag) = 0;
    virtual void update() = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual P<IFont> getDefaultFont() = 0;
    // In the given font, or the window's own for null.
    virtual CSize getTextExtent(const String& text, IFont* font, bool flag) = 0;
    // Kept for the owner, never used by the window.
    virtual void setUserData(IBase* data) = 0;
    virtual P<IBase> getUserData() = 0;
    virtual void addFileDropListenerWeak(IFileDropListener* listener) = 0;
    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual P<IFrailEnum> getFileDropListeners() = 0;
    virtual void setAcceptsFiles(bool accepts) = 0;
    virtual bool acceptsFiles() = 0;
    // Told by the core window.
    virtual void setFocused(bool focused) = 0;
    virtual void addWindowFocusListenerWeak(IWindowFocusListener* listener) = 0;
    virtual void addWindowFocusListener(IWindowFocusListener* listener) = 0;
    virtual bool removeWindowFocusListener(IWindowFocusListener* listener) = 0;
    virtual P<IFrailEnum> getWindowFocusListeners() = 0;
    virtual void setMenu(IBase* menu) = 0;
    virtual P<IBase> getMenu() = 0;
    virtual void setMouseCursor(IMouseCursor* cursor) = 0;
    virtual P<IMouseCursor> getMouseCursor() = 0;
    virtual void addObjectDestructListenerWeak(IObjectDestructListener* listener) = 0;
    virtual void addObjectDestructListener(IObjectDestructListener* listener) = 0;
    virtual bool removeObjectDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addDisplayLinkListenerWeak(IWindowDisplayLinkListener* listener) = 0;
    virtual void addDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual P<IFrailEnum> getDisplayLinkListeners() = 0;
    // A given window system wins over the parent's.
    virtual void setWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getGivenWindowSystem() = 0;
    virtual P<IWindowSystem> getWindowSystem() = 0;
    // The window system the children use.
    virtual void setChildWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getGivenChildWindowSystem() = 0;
    virtual P<IWindowSystem> getChildWindowSystem() = 0;
    // Made by the core window; null without one.
    virtual P<IBase> createCoreObject(int32_t kind) = 0;
    // Created empty on first use.
    virtual P<IObservableValueList> getProperties() = 0;
    virtual void addWindowRectListenerWeak(IWindowRectListener* listener) = 0;
    virtual void addWindowRectListener(IWindowRectListener* listener) = 0;
    virtual bool removeWindowRectListener(IWindowRectListener* listener) = 0;
    virtual P<IFrailEnum> getWindowRectListeners() = 0;
    virtual void addVisibilityListenerWeak(IWindowVisibilityListener* listener) = 0;
    virtual void addVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual bool removeVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual P<IFrailEnum> getVisibilityListeners() = 0;
    virtual void setDropTargetWeak(IDragDropTargetListener* target) = 0;
    virtual void setDropTarget(IDragDropTargetListener* target) = 0;
    virtual PFrail<IDragDropTargetListener> getDropTarget() = 0;
    // An empty text removes the tool tip.
    virtual void setToolTipText(const String& text) = 0;
    virtual String getToolTipText() = 0;
    virtual void addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual bool removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual P<IConstEnum> getKeyTriggers() = 0;
    virtual void dispatchKeyEvent(IKeyEvent* event) = 0;
    virtual void childFocusChanged(IWindow* child) = 0;
};

} // namespace tessel::gui
