#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/IKeyTrigger.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/ILayoutItem.h"
#include "tessel/gui/windowListeners.h"

#include <cstdint>

namespace tessel::gui {

class IFont;
class IKeyEvent;
class IMouseCursor;

// The native counterpart of a window. The window passes each change of its state on to
// it while it exists; while it is built it reads from the window what was set before
// (listeners, focus traversal, font, menu, cursor, drop target, tool tip, key triggers).
class ICoreWindow : public virtual IBase {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    // An object kept for the window; no other use.
    virtual void setAttachedObject(IBase* object) = 0;
    // Colours are 0x00BBGGRR; the getters answer false while the default applies.
    virtual void setTextColor(int32_t color) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(int32_t& color) = 0;
    virtual void setBackgroundColor(int32_t color) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(int32_t& color) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    // Visible itself and in every ancestor.
    virtual bool isShowing() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void setFocus() = 0;
    // The window's focus traversal object.
    virtual void setTabOrder(IBase* tabOrder) = 0;
    virtual void setPosition(const CPoint& position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize clientToWindowSize(const CSize& size) = 0;
    virtual CSize contentToWindowSize(const CSize& size) = 0;
    virtual CSize windowToClientSize(const CSize& size) = 0;
    virtual CSize getPreferredSize(const CSize& hint) = 0;
    // The client area's origin seen from the window's outer top-left corner.
    virtual CPoint getClientOffset() = 0;
    virtual bool bringToFront() = 0;
    virtual void setIndexedObject(int32_t index, IBase* object) = 0;
    virtual void setCursor(IMouseCursor* cursor) = 0;
    virtual void addMouseCrossListener(IMouseCrossListener* listener, bool owning) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener, bool owning) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener, bool owning) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener, bool owning) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    // The platform's own interface of the core window (IWin32CoreWindow), and that of the
    // core window that contains its children.
    virtual P<IBase> getWin32CoreWindow() = 0;
    virtual P<IBase> getWin32ContainerWindow() = 0;
    virtual void resetLayoutFlags() = 0;
    virtual bool updateLayoutState() = 0;
    virtual void finishLayout() = 0;
    virtual void moveToKeepingLayoutSize(const CPoint& position) = 0;
    virtual void setLayoutRecord(const SSizeHint& record) = 0;
    virtual SSizeHint getLayoutRecord() = 0;
    virtual SSizeHint getDefaultLayoutRecord(int32_t mode) = 0;
    virtual bool constrainsSize() = 0;
    virtual void constrainSize(CSize& size) = 0;
    // Null for the whole window.
    virtual void repaint(const CRect* rect, bool flag) = 0;
    virtual void invalidate(const CRect* rect, bool flag) = 0;
    virtual void update() = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual P<IFont> createDefaultFont() = 0;
    // In the given font, or the window's own for null.
    virtual CSize measureText(const String& text, IFont* font, bool flag) = 0;
    virtual void addFileDropListener(IFileDropListener* listener, bool owning) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void setAcceptsFiles(bool accepts) = 0;
    virtual void addFocusListener(IWindowFocusListener* listener, bool owning) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual void setHasMenu(bool hasMenu) = 0;
    virtual void setMenu(IBase* menu) = 0;
    // Objects the core window makes on request; null when it knows the kind not.
    virtual P<IBase> getExtension(int32_t kind) = 0;
    // The window's property list changed.
    virtual void attributeAdded(const String& key) = 0;
    virtual void attributeChanged(const String& key) = 0;
    virtual void attributeRemoved(const String& key) = 0;
    virtual void attributesCleared() = 0;
    virtual void addRectListener(IWindowRectListener* listener, bool owning) = 0;
    virtual bool removeRectListener(IWindowRectListener* listener) = 0;
    // Replaces the drop target; null withdraws it.
    virtual void setDropTargetListener(IDragDropTargetListener* listener, bool owning) = 0;
    // An empty text removes the tool tip.
    virtual void setTooltip(const String& text) = 0;
    virtual void addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void handleKeyEvent(IKeyEvent* event) = 0;
    virtual void resetKeyState(int32_t value) = 0;
    virtual void setSkin(int32_t skin) = 0;
    // The layout origin of the window's children, given its position.
    virtual CPoint getLayoutOrigin(const CPoint& position) = 0;
    virtual void setSizeHintProvider(int32_t mode, IBase* provider) = 0;
    virtual void childFocusChanged(IBase* child) = 0;
};

} // namespace tessel::gui
