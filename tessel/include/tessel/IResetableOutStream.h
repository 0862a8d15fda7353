#pragma once

#include "tessel/IOutStream.h"
#include "tessel/IStreamMarker.h"
#include "tessel/P.h"

namespace tessel {

// A stream that can return to a place taken earlier.
class IResetableOutStream : public virtual IOutStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    // CCastError for a marker of another stream class.
    virtual void resetToMarker(IStreamMarker* marker) = 0;
};

} // namespace tessel
