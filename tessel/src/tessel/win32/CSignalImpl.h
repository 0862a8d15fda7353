#pragma once

#include "tessel/CObject.h"
#include "tessel/ISignal.h"

#include <condition_variable>
#include <mutex>

namespace tessel::win32 {

class CSignalImpl : public CObject, public virtual ISignal {
public:
    void set() override;
    void reset() override;
    bool isSet() override;
    bool wait(int64_t timeoutMs) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

} // namespace tessel::win32
