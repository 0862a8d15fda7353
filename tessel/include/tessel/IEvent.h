#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel {

// An event handed to listeners; it keeps the object that raised it alive.
class IEvent : public virtual IBase {
public:
    // May be null.
    virtual P<IBase> getSource() = 0;
};

} // namespace tessel
