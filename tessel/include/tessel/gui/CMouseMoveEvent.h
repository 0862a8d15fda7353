#pragma once

#include "tessel/CRect.h"
#include "tessel/gui/TEventBase.h"

namespace tessel::gui {

class IMouseMoveEvent : public virtual IEvent {
public:
    // Relative to the window the event concerns.
    virtual CPoint getPosition() = 0;
};

class CMouseMoveEvent : public TEventBase<IMouseMoveEvent> {
public:
    CMouseMoveEvent(IBase* source, const CPoint& position) : TEventBase(source), m_position(position) {}
    CPoint getPosition() override { return m_position; }

private:
    CPoint m_position;
};

} // namespace tessel::gui
