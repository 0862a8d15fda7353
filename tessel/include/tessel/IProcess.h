#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// A started program, as the process factories hand it out.
class IProcess : public virtual IBase {
public:
    // -1 without a process.
    virtual int32_t getProcessId() = 0;
    virtual bool hasExited() = 0;
    // -1 while the program runs.
    virtual int32_t getExitCode() = 0;
};

} // namespace tessel
