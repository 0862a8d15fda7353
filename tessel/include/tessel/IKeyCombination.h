#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// Keys pressed together, as key codes of the keyboard manager.
class IKeyCombination : public virtual IBase {
public:
    virtual int32_t getCount() = 0;
    // No bounds check: the index must lie below getCount.
    virtual int32_t getKey(int32_t index) = 0;
};

} // namespace tessel
