#pragma once

#include "tessel/IProcessFactory.h"
#include "tessel/P.h"

namespace tessel {

// The process-wide process factory: it asks its registered factories in registration
// order until one serves the program's URI.
class IProcessManager : public virtual IProcessFactory {
public:
    // Duplicates are allowed; each registration holds a reference.
    virtual void addProcessFactory(const P<IProcessFactory>& factory) = 0;
    // Removes the first registration of the very factory; an unknown one is ignored.
    virtual void removeProcessFactory(const P<IProcessFactory>& factory) = 0;
};

P<IProcessManager>& getProcessManager();

} // namespace tessel
