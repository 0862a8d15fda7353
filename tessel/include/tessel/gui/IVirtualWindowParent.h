#pragma once

#include "tessel/CRect.h"
#include "tessel/IBase.h"
#include "tessel/String.h"
#include "tessel/gui/CSize.h"

#include <cstdint>

namespace tessel::gui {

class IDraw;
class IFileDropEvent;
class IFont;
class IKeyEvent;
class IMouseButtonEvent;
class IMouseCrossEvent;
class IMouseDragEvent;
class IMouseCursor;
class IMouseMoveEvent;
class IWindow;

// A light-weight child inside a real window: it draws itself and receives its input in
// its own coordinates (the parent's minus the child window's position).
class IVirtualWindowClient : public virtual IBase {
public:
    // The surface is clipped and moved to the child.
    virtual void paint(IDraw* draw) = 0;
    // In the child's coordinates: whether the point belongs to the child.
    virtual bool hitTest(const CPoint& point) = 0;
    virtual void onKey(IKeyEvent* event) = 0;
    virtual void onMouseMove(IMouseMoveEvent* event) = 0;
    virtual void onMouseButton(IMouseButtonEvent* event) = 0;
    virtual void onMouseCross(IMouseCrossEvent* event) = 0;
    virtual void onDragStart(IMouseDragEvent* event) = 0;
    virtual void onDragMove(IMouseDragEvent* event) = 0;
    virtual void onDragEnd(IMouseDragEvent* event) = 0;
    virtual void onFileDrop(IFileDropEvent* event) = 0;
    virtual void setFocused(bool focused) = 0;
};

// Hosts virtual children in one real window. Each child is a window that places it
// (rectangle, visibility, stacking among the parent's child windows) and a client, by
// which every operation names it; a client without a child does nothing.
class IVirtualWindowParent : public virtual IBase {
public:
    // What a child wants.
    enum : int32_t {
        eMoveEvents = 0x01,
        eButtonEvents = 0x02,
        eCrossEvents = 0x04, // and hover tracking
        eDragEvents = 0x08,
        eFileDrops = 0x10,
        eFocus = 0x20,
    };

    // A client added again keeps one child: with the same window only its flags change.
    virtual void addChild(IWindow* window, IVirtualWindowClient* client, int32_t flags) = 0;
    virtual void removeChild(IVirtualWindowClient* client) = 0;
    virtual void setChildFlags(IVirtualWindowClient* client, int32_t flags) = 0;
    virtual void focusChild(IVirtualWindowClient* client) = 0;
    // Set on the parent window when it differs from its current one.
    virtual void setChildMouseCursor(IVirtualWindowClient* client, IMouseCursor* cursor) = 0;
    virtual void setChildToolTipText(IVirtualWindowClient* client, const String& text) = 0;
    // Null: the whole child; else a rectangle in the child's coordinates.
    virtual void updateChild(IVirtualWindowClient* client, const CRect* rect) = 0;
    virtual void invalidateChild(IVirtualWindowClient* client, const CRect* rect) = 0;
    virtual void repaintChild(IVirtualWindowClient* client) = 0;
    // Painted last and hit first from now on.
    virtual void bringChildToFront(IVirtualWindowClient* client) = 0;
    virtual void childMoved(IVirtualWindowClient* client, const CRect& oldRect, const CRect& newRect) = 0;
    // Measured by the parent window; (0, 0) without one.
    virtual CSize getTextExtent(const String& text, IFont* font, bool flag) = 0;
};

} // namespace tessel::gui
