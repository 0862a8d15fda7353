#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// The library's enumeration of read-only items.
class IConstEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    // The number of items from the start (not from the current place), or -1 when the
    // enumeration cannot tell in advance.
    virtual int32_t getCount() = 0;
    // The next item (may be null); CEndOfEnumError when none is left.
    virtual P<IBase> next() = 0;
    // Back to the start.
    virtual void reset() = 0;
};

} // namespace tessel
