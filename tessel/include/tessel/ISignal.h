#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A manual-reset event, not set when made. Once set it releases every waiter, now and
// later, until it is reset; waiting does not reset it.
class ISignal : public virtual IBase {
public:
    virtual void set() = 0;
    virtual void reset() = 0;
    virtual bool isSet() = 0;
    // True when the signal was set within the time-out (milliseconds); a negative
    // time-out waits without limit.
    virtual bool wait(int64_t timeoutMs) = 0;
};

} // namespace tessel
