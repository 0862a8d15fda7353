#pragma once

#include "tessel/CObject.h"
#include "tessel/IAllocationTracker.h"
#include "tessel/TFrailArray.h"

namespace tessel {

// Passes every report on to its listeners, the first added first. It keeps no totals
// and takes no lock: listeners are called on the reporting thread, and the list is not
// to be changed from another thread during a report.
class CAllocationTracker : public CObject, public virtual IAllocationTracker {
public:
    void notifyAllocated(int32_t byteCount) override;
    void notifyReleased(int32_t byteCount) override;
    void addFrailListener(IAllocationTrackerListener* listener) override;
    void addListener(IAllocationTrackerListener* listener) override;
    void removeListener(IAllocationTrackerListener* listener) override;

private:
    template <class F> void notify(F call);

    TFrailArray<IAllocationTrackerListener> m_listeners;
};

} // namespace tessel
