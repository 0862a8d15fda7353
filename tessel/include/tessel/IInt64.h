#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A counted object holding a signed 64-bit integer.
class IInt64 : public virtual IBase {
public:
    virtual void setValue(int64_t value) = 0;
    virtual int64_t getValue() = 0;
};

} // namespace tessel
