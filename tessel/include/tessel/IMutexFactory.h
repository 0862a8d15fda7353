#pragma once

#include "tessel/IMutex.h"

namespace tessel {

class String;

class IMutexFactory : public virtual IBase {
public:
    virtual P<IMutex> createMutex() = 0;
    // A mutex shared by every process that names it.
    virtual P<IMutex> createGlobalMutex(const String& name) = 0;
};

// The operating system's mutex factory; kept apart from the global object factory,
// which needs mutexes before it exists.
P<IMutexFactory> createMutexFactory();

} // namespace tessel
