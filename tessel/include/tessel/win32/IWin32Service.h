#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel::win32 {

// A system service, asked and controlled by name. States: 0 the query failed,
// 1 stopped, 2 start pending, 3 stop pending, 4 running (5 to 7 do not occur here).
// Three-valued answers: 0 unknown (the query failed), 1 yes, 2 no. Nothing throws;
// failures leave their errno value for `getLastError`.
class IWin32Service : public virtual IBase {
public:
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // With `wait`, a pending state is asked again until it settles or the time-out
    // (at least 1000 ms) ends.
    virtual int32_t getState(bool wait, int32_t timeoutMs) = 0;
    virtual int32_t isRunning() = 0;
    virtual int32_t isStopped() = 0;
    virtual int32_t getLastError() = 0;
};

} // namespace tessel::win32
