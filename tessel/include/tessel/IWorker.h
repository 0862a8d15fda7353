#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

class IWorkerManager;

// A small periodic job run on the main thread by a worker manager.
class IWorker : public virtual IBase {
public:
    // One tick's work. Called at every tick of the manager, whatever the interval: a
    // worker with a longer interval decides for itself whether anything is due.
    virtual void work() = 0;
    // The period in milliseconds the worker wants; 0 for no periodic need.
    virtual int32_t getInterval() = 0;
    // The worker has been added to the manager.
    virtual void attachManager(IWorkerManager* manager) = 0;
    // The worker has been removed from the manager, or the manager is going away.
    virtual void detachManager(IWorkerManager* manager) = 0;
};

} // namespace tessel
