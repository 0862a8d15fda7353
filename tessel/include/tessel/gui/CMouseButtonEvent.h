#pragma once

#include "tessel/CRect.h"
#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IMouseButtonEvent : public virtual IEvent {
public:
    enum { ePressed = 0, eReleased = 1, eClicked = 2, eDoubleClicked = 3 };
    enum { eLeftButton = 0, eRightButton = 1, eMiddleButton = 2, eExtraButton1 = 3, eExtraButton2 = 4 };
    virtual int32_t getAction() = 0;
    virtual int32_t getButton() = 0;
    virtual CPoint getPosition() = 0;
};

class CMouseButtonEvent : public TEventBase<IMouseButtonEvent> {
public:
    CMouseButtonEvent(IBase* source, int32_t action, int32_t button, const CPoint& position)
        : TEventBase(source), m_action(action), m_button(button), m_position(position) {}
    int32_t getAction() override { return m_action; }
    int32_t getButton() override { return m_button; }
    CPoint getPosition() override { return m_position; }

private:
    int32_t m_action;
    int32_t m_button;
    CPoint m_position;
};

} // namespace tessel::gui
