#include "tessel/gui/win32/CCoreWindowInput.h"

#include "tessel/IObservableValueList.h"
#include "tessel/IString.h"
#include "tessel/gui/CMouseButtonEvent.h"
#include "tessel/gui/CMouseCrossEvent.h"
#include "tessel/gui/CMouseDragEvent.h"
#include "tessel/gui/CMouseMoveEvent.h"
#include "tessel/gui/CMouseWheelEvent.h"
#include "tessel/stringConv.h"

#include <charconv>
#include <string>

namespace tessel::gui::win32 {

namespace {

constexpr int32_t kNone = -1;

std::string utf8Of(const String& text) {
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

bool insideArea(const CRect& area, const CPoint& point) {
    return point.x >= area.left && point.y >= area.top && point.x < area.left + area.width &&
           point.y < area.top + area.height;
}

} // namespace

CCoreWindowInput::CCoreWindowInput(IHost* host, IWindow* window) : m_host(host), m_window(window) {}

void CCoreWindowInput::sendButtons(int32_t first, int32_t second, int32_t button, const CPoint& point) {
    P<CMouseButtonEvent> firstEvent = make<CMouseButtonEvent>(m_window, first, button, point);
    buttonListeners.notifyAll([&](IMouseButtonListener* listener) { listener->onMouseButton(firstEvent.get()); });
    if (second != kNone) {
        P<CMouseButtonEvent> secondEvent = make<CMouseButtonEvent>(m_window, second, button, point);
        buttonListeners.notifyAll(
            [&](IMouseButtonListener* listener) { listener->onMouseButton(secondEvent.get()); });
    }
}

void CCoreWindowInput::buttonDown(int32_t button, const CPoint& point) {
    m_buttonsDown |= 1u << (button & 31);
    sendButtons(IMouseButtonEvent::ePressed, kNone, button, point);
    if (m_dragButton == eNoButton && dragListeners.getCount() > 0) {
        m_dragButton = button;
        m_dragStart = m_dragLast = point;
        m_dragPending = true;
    }
}

void CCoreWindowInput::doubleClick(int32_t button, const CPoint& point) {
    // wxGTK drops the second press when the double click is already queued.
    if (!(m_buttonsDown & (1u << (button & 31))))
        buttonDown(button, point);
    sendButtons(IMouseButtonEvent::eDoubleClicked, kNone, button, point);
}

void CCoreWindowInput::buttonUp(int32_t button, const CPoint& point) {
    m_buttonsDown &= ~(1u << (button & 31));
    sendButtons(IMouseButtonEvent::eReleased, IMouseButtonEvent::eClicked, button, point);
    if (m_dragButton != button)
        return;
    if (!m_dragPending) {
        P<CMouseDragEvent> event = make<CMouseDragEvent>(m_window, m_dragStart, point, m_dragButton, false);
        dragListeners.notifyAll([&](IMouseDragListener* listener) { listener->onDragEnd(event.get()); });
    }
    m_dragButton = eNoButton;
    m_dragPending = false;
    m_host->releaseMouse();
}

void CCoreWindowInput::mouseMove(const CPoint& point) {
    if (m_dragButton != eNoButton) {
        P<CMouseDragEvent> event = make<CMouseDragEvent>(m_window, m_dragStart, point, m_dragButton);
        m_dragLast = point;
        const bool starting = m_dragPending;
        m_dragPending = false;
        m_host->captureMouse();
        dragListeners.notifyAll([&](IMouseDragListener* listener) {
            if (starting)
                listener->onDragStart(event.get());
            else
                listener->onDragMove(event.get());
        });
        if (!insideArea(m_host->getClientArea(), point))
            return;
    }
    setMouseInside(true);
    P<CMouseMoveEvent> event = make<CMouseMoveEvent>(m_window, point);
    moveListeners.notifyAll([&](IMouseMoveListener* listener) { listener->onMouseMove(event.get()); });
}

void CCoreWindowInput::captureLost() {
    if (m_dragButton == eNoButton)
        return;
    const bool pending = m_dragPending;
    const int32_t button = m_dragButton;
    m_dragButton = eNoButton;
    m_dragPending = false;
    if (!pending) {
        P<CMouseDragEvent> event = make<CMouseDragEvent>(m_window, m_dragStart, m_dragLast, button, true);
        dragListeners.notifyAll([&](IMouseDragListener* listener) { listener->onDragEnd(event.get()); });
    }
}

void CCoreWindowInput::mouseWheel(int32_t rotation, const CPoint& point) {
    P<CMouseWheelEvent> event = make<CMouseWheelEvent>(m_window, rotation / 120.0, 0, point);
    if (!m_window)
        return;
    // A copy: a callback may change the chain.
    const WindowCallbackList callbacks = m_window->getWheelCallbacks();
    for (const SWindowCallback& callback : callbacks) {
        if (callback.function)
            callback.function(callback.userData, m_window, event.get());
    }
}

void CCoreWindowInput::setMouseInside(bool inside) {
    if (inside == m_mouseInside)
        return;
    P<CMouseCrossEvent> event =
        make<CMouseCrossEvent>(m_window, inside ? IMouseCrossEvent::eEntered : IMouseCrossEvent::eLeft);
    m_mouseInside = inside;
    crossListeners.notifyAll([&](IMouseCrossListener* listener) { listener->onMouseCross(event.get()); });
}

std::optional<int32_t> captionHeightOf(IWindow* window) {
    if (!window)
        return std::nullopt;
    P<IObservableValueList> attributes = window->getProperties();
    if (!attributes)
        return std::nullopt;
    const String value = attributes->getString(u"window-caption", u"");
    if (!value.get() || value->isNull() || value->isEmpty())
        return std::nullopt;
    const std::string text = utf8Of(value);
    int32_t height = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, height);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return height;
}

} // namespace tessel::gui::win32
