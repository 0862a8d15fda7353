#pragma once

#include "tessel/IBase.h"

namespace tessel {

// Told by the system service's message loop whenever the main thread has nothing queued.
class IWorkLoopListener : public virtual IBase {
public:
    virtual void onWorkLoopIdle() = 0;
};

} // namespace tessel
