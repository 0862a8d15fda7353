#pragma once

#include "tessel/CObject.h"
#include "tessel/IEnum.h"

namespace tessel {

// An enumeration of nothing, for whoever must hand one out.
class CEmptyEnum : public CObject, public virtual IEnum {
public:
    bool hasMoreElements() override;
    int32_t getCount() override;
    P<IBase> next() override;
    void reset() override;
    P<IBase> nextMutable() override;
};

} // namespace tessel
