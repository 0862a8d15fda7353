#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A thread started by the thread manager.
class IThread : public virtual IBase {
public:
    // Waits until the thread's routine has ended: without limit for 0, otherwise at most
    // that many milliseconds, raising CError "timeout for thread join reached" when the
    // routine still runs. A negative time-out waits without limit.
    virtual void join(int32_t timeoutMs) = 0;
};

} // namespace tessel
