#pragma once

#include "tessel/IBase.h"

namespace tessel {

// Something to do later, by whoever holds it.
class IAction : public virtual IBase {
public:
    virtual void run() = 0;
};

} // namespace tessel
