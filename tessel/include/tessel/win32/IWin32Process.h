#pragma once

#include "tessel/IProcess.h"

namespace tessel::win32 {

// A started local program. Its handle is a pidfd (-1 where the kernel has none).
class IWin32Process : public virtual IProcess {
public:
    virtual int getHandle() = 0;
};

} // namespace tessel::win32
