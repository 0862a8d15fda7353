#pragma once

#include "tessel/IConstEnum.h"

namespace tessel {

// An enumeration whose items the receiver may change.
class IEnum : public virtual IConstEnum {
public:
    // As `next`, for a caller that means to modify the item.
    virtual P<IBase> nextMutable() = 0;
};

} // namespace tessel
