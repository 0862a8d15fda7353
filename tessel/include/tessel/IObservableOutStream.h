#pragma once

#include "tessel/IOutStream.h"
#include "tessel/IOutStreamListener.h"

namespace tessel {

// An output stream that tells listeners of each write.
class IObservableOutStream : public virtual IOutStream {
public:
    // Holds a reference to the listener.
    virtual void addListener(IOutStreamListener* listener) = 0;
    // Holds none: the listener removes itself before it goes.
    virtual void addFrailListener(IOutStreamListener* listener) = 0;
    // Removes the listener's first entry, releasing its reference when it held one.
    virtual void removeListener(IOutStreamListener* listener) = 0;
};

} // namespace tessel
