#pragma once

#include "tessel/IValueStoreFactory.h"
#include "tessel/P.h"

namespace tessel {

// The process-wide settings-store factory: it asks its registered factories in
// registration order until one serves the URI, and gives none when no one does.
class IValueStoreManager : public virtual IValueStoreFactory {
public:
    // Duplicates are allowed; each registration holds a reference.
    virtual void addValueStoreFactory(const P<IValueStoreFactory>& factory) = 0;
    // Removes the first registration of the very factory; an unknown one is ignored.
    virtual void removeValueStoreFactory(const P<IValueStoreFactory>& factory) = 0;
};

P<IValueStoreManager>& getValueStoreManager();

} // namespace tessel
