#pragma once

#include "tessel/IThread.h"
#include "tessel/P.h"
#include "tessel/PFrail.h"

#include <cstdint>
#include <functional>

namespace tessel {

// What a new thread runs. The owner is the object the thread works for; an owning entry
// keeps it alive until the routine has returned.
struct SThreadStart {
    PFrail<IBase> owner;
    std::function<void()> routine;
};

class IThreadManager : public virtual IBase {
public:
    // Starts a thread at once. When the routine returns (or fails: its exception is caught
    // and the thread ends normally) the thread's thread-local values are dropped, then
    // the thread counts as ended for `join`.
    virtual P<IThread> createThread(const SThreadStart& start) = 0;
    // Lets other threads run: about 1 ms when `longer`, else just a yield.
    virtual void yield(bool longer) = 0;
    // Blocks the calling thread; a negative time returns at once.
    virtual void sleep(int32_t milliseconds) = 0;
    virtual uint64_t getCurrentThreadId() = 0;
    virtual bool isMainThread() = 0;
};

P<IThreadManager>& getThreadManager();

} // namespace tessel
