#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// An ordering of texts, for sorting lists of names.
class IStringComparer : public virtual IBase {
public:
    // Negative when a sorts before b, 0 when they are equal, positive otherwise.
    virtual int32_t compare(const String& a, const String& b) = 0;
};

} // namespace tessel
