#pragma once

#include "tessel/IWorker.h"

namespace tessel {

// Collects workers and calls them all at one tick interval that serves every one of
// them. Managers are workers themselves, so they nest into a tree.
class IWorkerManager : public virtual IWorker {
public:
    // Without a reference: the worker is removed before it goes.
    virtual void addFrailWorker(IWorker* worker) = 0;
    // With a reference, kept until the worker is removed.
    virtual void addWorker(IWorker* worker) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // A worker's interval has changed: the tick interval is worked out again.
    virtual void updateInterval(IWorker* worker) = 0;
};

} // namespace tessel
