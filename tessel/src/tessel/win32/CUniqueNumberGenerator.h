#pragma once

#include "tessel/CObject.h"
#include "tessel/IUniqueNumberGenerator.h"

#include <atomic>

namespace tessel::win32 {

// Counts up from a random start, so numbers never repeat within the process and are
// unlikely to meet numbers that earlier runs stored.
class CUniqueNumberGenerator : public virtual IUniqueNumberGenerator, public CObject {
public:
    CUniqueNumberGenerator();

    uint64_t generateUniqueNumber() override;

private:
    std::atomic<int64_t> m_next;
};

} // namespace tessel::win32
