#pragma once

#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IKeyEvent : public virtual IEvent {
public:
    enum { eKeyPressed = 0, eKeyReleased = 1 };
    virtual int32_t getAction() = 0;
    // The library's key code.
    virtual int32_t getKey() = 0;
};

class CKeyEvent : public TEventBase<IKeyEvent> {
public:
    CKeyEvent(IBase* source, int32_t action, int32_t key) : TEventBase(source), m_action(action), m_key(key) {}
    int32_t getAction() override { return m_action; }
    int32_t getKey() override { return m_key; }

private:
    int32_t m_action;
    int32_t m_key;
};

} // namespace tessel::gui
