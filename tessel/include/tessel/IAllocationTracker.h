#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Hears of the large buffers the process allocates and releases.
class IAllocationTrackerListener : public virtual IBase {
public:
    virtual void allocated(int32_t byteCount) = 0;
    virtual void released(int32_t byteCount) = 0;
};

// The process-wide point where code that allocates large buffers reports them, just
// before it allocates and just before it frees.
class IAllocationTracker : public virtual IBase {
public:
    virtual void notifyAllocated(int32_t byteCount) = 0;
    virtual void notifyReleased(int32_t byteCount) = 0;
    // Without a reference: the listener removes itself before it goes.
    virtual void addFrailListener(IAllocationTrackerListener* listener) = 0;
    // With a reference, kept until the listener is removed.
    virtual void addListener(IAllocationTrackerListener* listener) = 0;
    // Removes the listener's first entry, owning or not.
    virtual void removeListener(IAllocationTrackerListener* listener) = 0;
};

// The process-wide tracker, made on first request.
P<IAllocationTracker>& getAllocationTracker();

} // namespace tessel
