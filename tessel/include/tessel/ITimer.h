#pragma once

#include "tessel/IBase.h"

#include <cstdint>
#include <functional>

namespace tessel {

// A timer that calls its functions on the thread that started it, from that thread's
// main loop. It starts no thread of its own.
class ITimer : public virtual IBase {
public:
    using Callback = std::function<void(ITimer*)>;

    // Taken at the next start; a running timer keeps its period until then. 0 ticks
    // every 10 ms.
    virtual void setPeriod(int32_t milliseconds) = 0;
    virtual int32_t getPeriod() = 0;
    // Starts for one tick only.
    virtual void startOnce() = 0;
    // Starts ticking every period (also after startOnce); nothing when running.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    // Callbacks run in the order added, under the timer's lock: a callback must not
    // change the callbacks of its own timer. The number identifies the entry.
    virtual int64_t addCallback(Callback callback) = 0;
    // False when no entry has the number.
    virtual bool removeCallback(int64_t number) = 0;
};

} // namespace tessel
