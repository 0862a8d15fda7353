#pragma once

#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IMouseCrossEvent : public virtual IEvent {
public:
    enum { eEntered = 0, eLeft = 1 };
    virtual int32_t getCrossing() = 0;
};

class CMouseCrossEvent : public TEventBase<IMouseCrossEvent> {
public:
    CMouseCrossEvent(IBase* source, int32_t crossing) : TEventBase(source), m_crossing(crossing) {}
    int32_t getCrossing() override { return m_crossing; }

private:
    int32_t m_crossing;
};

} // namespace tessel::gui
