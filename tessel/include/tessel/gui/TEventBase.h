#pragma once

#include "tessel/CObject.h"
#include "tessel/IEvent.h"

namespace tessel::gui {

// The source part shared by the input events.
template <class Interface> class TEventBase : public CObject, public virtual Interface {
public:
    explicit TEventBase(IBase* source) : m_source(source) {}
    P<IBase> getSource() override { return m_source; }

private:
    P<IBase> m_source;
};

} // namespace tessel::gui
