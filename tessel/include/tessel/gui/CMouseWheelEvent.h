#pragma once

#include "tessel/CRect.h"
#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IMouseWheelEvent : public virtual IEvent {
public:
    // In notches: the native wheel amount divided by 120.
    virtual double getDelta() = 0;
    virtual int32_t getFlags() = 0;
    virtual CPoint getPosition() = 0;
};

class CMouseWheelEvent : public TEventBase<IMouseWheelEvent> {
public:
    CMouseWheelEvent(IBase* source, double delta, int32_t flags, const CPoint& position)
        : TEventBase(source), m_delta(delta), m_flags(flags), m_position(position) {}
    double getDelta() override { return m_delta; }
    int32_t getFlags() override { return m_flags; }
    CPoint getPosition() override { return m_position; }

private:
    double m_delta;
    int32_t m_flags;
    CPoint m_position;
};

} // namespace tessel::gui
