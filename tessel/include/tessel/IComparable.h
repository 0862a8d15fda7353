#pragma once

#include "tessel/IBase.h"

namespace tessel {

// Three-way ordering with any other object.
class IComparable : public virtual IBase {
public:
    // Negative, 0 or positive as this object sorts before, equal to or after the other.
    virtual int compareTo(IComparable* other) = 0;
};

} // namespace tessel
