#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A counted object holding a boolean.
class IBool : public virtual IBase {
public:
    virtual void setValue(bool value) = 0;
    virtual bool getValue() = 0;
};

} // namespace tessel
