#pragma once

#include "tessel/CRect.h"
#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IMouseDragEvent : public virtual IEvent {
public:
    // Where the button went down.
    virtual CPoint getStartPosition() = 0;
    virtual CPoint getPosition() = 0;
    // Numbered as for button events.
    virtual int32_t getButton() = 0;
    // At the end of a drag: true when it ended because another window took the mouse.
    virtual bool isCancelled() = 0;
};

class CMouseDragEvent : public TEventBase<IMouseDragEvent> {
public:
    CMouseDragEvent(IBase* source, const CPoint& start, const CPoint& position, int32_t button,
                    bool cancelled = false)
        : TEventBase(source), m_start(start), m_position(position), m_button(button), m_cancelled(cancelled) {}
    CPoint getStartPosition() override { return m_start; }
    CPoint getPosition() override { return m_position; }
    int32_t getButton() override { return m_button; }
    bool isCancelled() override { return m_cancelled; }

private:
    CPoint m_start;
    CPoint m_position;
    int32_t m_button;
    bool m_cancelled;
};

} // namespace tessel::gui
