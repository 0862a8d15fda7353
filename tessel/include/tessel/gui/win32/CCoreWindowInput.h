#pragma once

#include "tessel/CRect.h"
#include "tessel/TFrailArray.h"
#include "tessel/gui/IWindow.h"
#include "tessel/gui/windowListeners.h"

#include <cstdint>
#include <optional>

namespace tessel::gui::win32 {

// Turns a native window's mouse input into the window model's events: buttons and
// clicks, drags with the mouse held, moves, the wheel and crossings. It keeps the mouse
// listeners of a core window and the drag state; the host takes and gives back the mouse
// capture and knows the client area.
//
// A drag is pending from a press (when there are drag listeners) until the first move,
// which starts it and takes the capture; the release of that button ends it, and losing
// the capture cancels it. A release while pending gives no drag event.
class CCoreWindowInput {
public:
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual void captureMouse() = 0;
        virtual void releaseMouse() = 0;
        // (0, 0, width, height).
        virtual CRect getClientArea() = 0;
    };

    enum { eNoButton = -1 };

    // `window` is the events' source and the owner of the wheel callbacks; not held.
    CCoreWindowInput(IHost* host, IWindow* window);

    // A button went down (press), up (release, click) or was double-clicked (double click,
    // preceded by a press when the toolkit left out the second press).
    void buttonDown(int32_t button, const CPoint& point);
    void buttonUp(int32_t button, const CPoint& point);
    void doubleClick(int32_t button, const CPoint& point);
    void mouseMove(const CPoint& point);
    // The capture went to another window (or to none).
    void captureLost();
    // `rotation` in native units, 120 a notch.
    void mouseWheel(int32_t rotation, const CPoint& point);
    void setMouseInside(bool inside);

    bool isMouseInside() const { return m_mouseInside; }
    int32_t getDragButton() const { return m_dragButton; }
    bool isDragPending() const { return m_dragPending; }

    TFrailArray<IMouseMoveListener> moveListeners;
    TFrailArray<IMouseDragListener> dragListeners;
    TFrailArray<IMouseButtonListener> buttonListeners;
    TFrailArray<IMouseCrossListener> crossListeners;

private:
    void sendButtons(int32_t first, int32_t second, int32_t button, const CPoint& point);

    IHost* m_host;
    IWindow* m_window;
    bool m_mouseInside = false;
    int32_t m_dragButton = eNoButton;
    CPoint m_dragStart;
    CPoint m_dragLast;
    bool m_dragPending = false;
    // Bit n: button n is down.
    uint32_t m_buttonsDown = 0;
};

// The height of the strip at the top of a window by which its top-level window is
// dragged: the window's "window-caption" attribute, when it is a whole decimal number.
std::optional<int32_t> captionHeightOf(IWindow* window);

} // namespace tessel::gui::win32
