#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A counted object holding a signed 32-bit integer.
class IInt : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    virtual int32_t getValue() = 0;
};

} // namespace tessel
