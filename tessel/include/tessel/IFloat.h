#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A counted object holding a 32-bit float.
class IFloat : public virtual IBase {
public:
    virtual void setValue(float value) = 0;
    virtual float getValue() = 0;
};

} // namespace tessel
