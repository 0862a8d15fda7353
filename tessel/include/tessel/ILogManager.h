#pragma once

#include "tessel/ILog.h"
#include "tessel/P.h"

namespace tessel {

// The process-wide log: an entry goes to the sinks registered for its component, then to
// those registered for all components (the empty component).
class ILogManager : public virtual ILog {
public:
    // Sinks of one component are asked first added first, then later ones newest first
    // behind it; sinks for all components newest first. Adding a sink twice doubles its
    // entries.
    virtual void addLog(const String& component, ILog* log) = 0;
    // Removes one registration of the very sink; an unknown one is ignored.
    virtual void removeLog(const String& component, ILog* log) = 0;
};

P<ILogManager>& getLogManager();

} // namespace tessel
