#pragma once

#include "tessel/IStreamFactory.h"
#include "tessel/P.h"

namespace tessel {

// The process-wide stream factory: it asks its registered factories in registration
// order until one serves the URI.
class IStreamManager : public virtual IStreamFactory {
public:
    // Duplicates are allowed; each registration holds a reference.
    virtual void addStreamFactory(const P<IStreamFactory>& factory) = 0;
    // Removes the first registration of the very factory; an unknown one is ignored.
    virtual void removeStreamFactory(const P<IStreamFactory>& factory) = 0;
};

P<IStreamManager>& getStreamManager();

} // namespace tessel
