#pragma once

#include "tessel/IBase.h"

namespace tessel {

class IInStream;
class IOutStream;

// An object that can move its state out of memory and back.
class IDynamicMemoryObject : public virtual IBase {
public:
    // Writes the state to the stream and drops the in-memory form.
    virtual void swapOut(IOutStream* stream) = 0;
    // Reads the state written by swapOut and rebuilds the in-memory form.
    virtual void swapIn(IInStream* stream) = 0;
};

} // namespace tessel
