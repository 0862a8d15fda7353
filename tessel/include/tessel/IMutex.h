#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// A re-entrant lock: the thread that holds it may lock it again and must unlock it
// as often as it locked it.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // True when the caller now holds the lock. A local mutex never waits, whatever
    // the time-out says.
    virtual bool tryLock(uint32_t timeoutMs) = 0;
};

// A new re-entrant mutex of this process. Usable before the global object factory exists.
P<IMutex> createMutex();

} // namespace tessel
