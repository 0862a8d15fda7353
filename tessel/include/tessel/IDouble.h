#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A counted object holding a 64-bit double.
class IDouble : public virtual IBase {
public:
    virtual void setValue(double value) = 0;
    virtual double getValue() = 0;
};

} // namespace tessel
