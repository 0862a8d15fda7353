#pragma once

#include "tessel/IBase.h"
#include "tessel/IString.h"
#include "tessel/String.h"

namespace tessel {

// A loaded shared library; it stays loaded while the object lives.
class IDynamicLibrary : public virtual IBase {
public:
    // The exported symbol's address, or null when the library does not export it.
    virtual void* getFunction(const String& name) = 0;
    virtual bool isLoaded() = 0;
};

} // namespace tessel
