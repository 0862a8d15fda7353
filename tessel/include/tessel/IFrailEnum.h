#pragma once

#include "tessel/IBase.h"
#include "tessel/PFrail.h"

#include <cstdint>

namespace tessel {

// The enumeration of a listener list: each entry comes with its owning flag.
class IFrailEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    virtual int32_t getCount() = 0;
    // A copy of the next entry (a reference added only when it is owning);
    // CEndOfEnumError when none is left.
    virtual PFrail<IBase> next() = 0;
    virtual void reset() = 0;
};

} // namespace tessel
