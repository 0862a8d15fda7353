#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"

#include <mutex>

namespace tessel::win32 {

// The ordinary lock of one process.
class CMutexImpl : public CObject, public virtual IMutex {
public:
    void lock() override;
    void unlock() override;
    bool tryLock(uint32_t timeoutMs) override;

private:
    std::recursive_mutex m_mutex;
};

} // namespace tessel::win32
