#pragma once

#include "tessel/IBase.h"

namespace tessel {

// One pointer per thread, straight from the operating system.
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(void* value) = 0;
    // None for a thread that never set a value.
    virtual void* getValue() = 0;
};

} // namespace tessel
