#pragma once

#include "tessel/IBase.h"

namespace tessel {

// Told when an object it watches is being destroyed.
class IObjectDestructListener : public virtual IBase {
public:
    virtual void onObjectDestructed(IBase* object) = 0;
};

} // namespace tessel
