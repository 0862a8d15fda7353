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
    // Levels 0 (idle) to 6 (time critical); any other level is normal (3). Best effort:
    // a level the system refuses leaves the thread as it was, without an error.
    virtual void setPriority(int32_t level) = 0;
    // The kernel's id of the thread, the one the thread manager reports on it.
    virtual uint64_t getId() = 0;
};

} // namespace tessel
