#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IUniqueNumberGenerator : public virtual IBase {
public:
    // A number never handed out before in this process, and very unlikely to match one
    // of another run.
    virtual uint64_t generateUniqueNumber() = 0;
};

P<IUniqueNumberGenerator>& getUniqueNumberGenerator();

} // namespace tessel
