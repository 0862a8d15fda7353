#pragma once

#include "tessel/IBase.h"
#include "tessel/IDynamicMemoryObject.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Keeps objects that are rarely needed and moves them to swap storage once they have
// waited long enough; they come back on retrieval.
class IDynamicMemoryObjectSwapper : public virtual IBase {
public:
    virtual void setSwapTimeout(int32_t milliseconds) = 0;
    virtual int32_t getSwapTimeout() = 0;
    // Registers the object and returns its key; `swapAtOnce` queues it for the next pass.
    virtual int64_t addObject(IDynamicMemoryObject* object, bool swapAtOnce) = 0;
    // The object, back in memory, taken out of the swapper: the key is used up. An unknown
    // key raises CError.
    virtual P<IDynamicMemoryObject> retrieveObject(int64_t key) = 0;
    // Drops the object and its swapped-out state; an unknown key does nothing.
    virtual void removeObject(int64_t key) = 0;
    // Ends the background work for good; registered objects stay retrievable.
    virtual void stop() = 0;
    virtual void setStopped(bool stopped) = 0;
};

P<IDynamicMemoryObjectSwapper> createDynamicMemoryObjectSwapper();
// The process-wide swapper; the program stops it before the factory is cleared.
P<IDynamicMemoryObjectSwapper>& getDynamicMemoryObjectSwapper();

} // namespace tessel
