#pragma once

#include "tessel/IBase.h"
#include "tessel/IObjectDestructListener.h"

#include <cstdint>

namespace tessel::gui {

class IFileDropEvent;
class IMouseButtonEvent;
class IMouseCrossEvent;
class IMouseDragEvent;
class IMouseMoveEvent;
class IDragDropTargetEvent;
class IWindow;

// The listeners of a window's input and state. Windows keep them in frail lists and
// notify the last registered first.

class IMouseMoveListener : public virtual IBase {
public:
    virtual void onMouseMove(IMouseMoveEvent* event) = 0;
};

class IMouseButtonListener : public virtual IBase {
public:
    virtual void onMouseButton(IMouseButtonEvent* event) = 0;
};

class IMouseCrossListener : public virtual IBase {
public:
    virtual void onMouseCross(IMouseCrossEvent* event) = 0;
};

class IMouseDragListener : public virtual IBase {
public:
    virtual void onDragStart(IMouseDragEvent* event) = 0;
    virtual void onDragMove(IMouseDragEvent* event) = 0;
    virtual void onDragEnd(IMouseDragEvent* event) = 0;
};

class IFileDropListener : public virtual IBase {
public:
    virtual void onFileDrop(IFileDropEvent* event) = 0;
};

class IWindowFocusListener : public virtual IBase {
public:
    virtual void onFocusChanged(IWindow* window) = 0;
};

class IWindowRectListener : public virtual IBase {
public:
    virtual void onRectChanged(IWindow* window) = 0;
};

class IWindowVisibilityListener : public virtual IBase {
public:
    virtual void onVisibilityChanged(IWindow* window) = 0;
};

// Told when a window gets its core window and before it loses it.
class IWindowDisplayLinkListener : public virtual IBase {
public:
    virtual void onDisplayLinked(IWindow* window) = 0;
    virtual void onDisplayUnlinked(IWindow* window) = 0;
};

// The drag-and-drop target of a window; effects are the drop-effect bits.
class IDragDropTargetListener : public virtual IBase {
public:
    virtual int32_t getAcceptedEffects(IDragDropTargetEvent* event) = 0;
    virtual void dragEntered(IDragDropTargetEvent* event) = 0;
    virtual void dragMoved(IDragDropTargetEvent* event) = 0;
    virtual void dragLeft(IDragDropTargetEvent* event) = 0;
    virtual void dropped(IDragDropTargetEvent* event) = 0;
};

} // namespace tessel::gui
