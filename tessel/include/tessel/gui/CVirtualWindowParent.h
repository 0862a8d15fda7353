#pragma once

#include "tessel/CObject.h"
#include "tessel/ITimer.h"
#include "tessel/gui/IVirtualWindowParent.h"
#include "tessel/gui/windowListeners.h"

#include <array>
#include <memory>
#include <vector>

namespace tessel::gui {

class IDraw;
class IKeyEvent;

// Listens to a real window's input for its virtual children: finds the child under the
// pointer, moves the events into its coordinates, and tracks hover, focus and drag
// capture for them. It listens only for the kinds some child wants. User-interface
// thread only.
class CVirtualWindowParent : public CObject,
                             public virtual IVirtualWindowParent,
                             public virtual IMouseMoveListener,
                             public virtual IMouseButtonListener,
                             public virtual IMouseCrossListener,
                             public virtual IFileDropListener,
                             public virtual IWindowFocusListener,
                             public virtual IMouseDragListener {
public:
    // The window is not held: it owns this object. CCastError when it is not a window.
    explicit CVirtualWindowParent(IBase* parent);
    ~CVirtualWindowParent() override;
    CVirtualWindowParent(const CVirtualWindowParent&) = delete;
    CVirtualWindowParent& operator=(const CVirtualWindowParent&) = delete;

    // Forgets hover, focus and capture and zeroes the counters.
    virtual void resetState();

    void addChild(IWindow* window, IVirtualWindowClient* client, int32_t flags) override;
    void removeChild(IVirtualWindowClient* client) override;
    void setChildFlags(IVirtualWindowClient* client, int32_t flags) override;
    void focusChild(IVirtualWindowClient* client) override;
    void setChildMouseCursor(IVirtualWindowClient* client, IMouseCursor* cursor) override;
    void setChildToolTipText(IVirtualWindowClient* client, const String& text) override;
    void updateChild(IVirtualWindowClient* client, const CRect* rect) override;
    void invalidateChild(IVirtualWindowClient* client, const CRect* rect) override;
    void repaintChild(IVirtualWindowClient* client) override;
    void bringChildToFront(IVirtualWindowClient* client) override;
    void childMoved(IVirtualWindowClient* client, const CRect& oldRect, const CRect& newRect) override;
    CSize getTextExtent(const String& text, IFont* font, bool flag) override;

    // For the window that owns this object.
    bool hasChildren() const;
    // To the last child whose window has the focus; false when none has.
    bool routeKeyEvent(IKeyEvent* event);
    // Bottom child first, each clipped and moved to its rectangle.
    void paintChildren(IDraw* draw);

    void onMouseMove(IMouseMoveEvent* event) override;
    void onMouseButton(IMouseButtonEvent* event) override;
    void onMouseCross(IMouseCrossEvent* event) override;
    void onFileDrop(IFileDropEvent* event) override;
    void onFocusChanged(IWindow* window) override;
    void onDragStart(IMouseDragEvent* event) override;
    void onDragMove(IMouseDragEvent* event) override;
    void onDragEnd(IMouseDragEvent* event) override;

private:
    struct Child;

    Child* find(IVirtualWindowClient* client) const;
    Child* hit(const CPoint& position) const;
    void applyFlags(Child* child, int32_t flags);
    // Registers or withdraws this object on the parent as the counters ask.
    void updateListening();
    void crossChild(Child* child, int32_t crossing);
    void startHoverTimer();
    void releaseHoverTimer();
    void onHoverTick();
    IBase* source() const;

    IWindow* m_parent = nullptr;
    std::vector<std::unique_ptr<Child>> m_children;
    Child* m_hovered = nullptr;
    Child* m_focused = nullptr;
    Child* m_capturing = nullptr;
    // One per flag bit: move, button, cross, drag, file drop, focus.
    std::array<int32_t, 6> m_counters{};
    int32_t m_listening = 0;
    bool m_savedAcceptsFiles = false;
    P<ITimer> m_hoverTimer;
};

} // namespace tessel::gui
