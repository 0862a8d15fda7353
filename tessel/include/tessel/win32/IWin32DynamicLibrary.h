#pragma once

#include "tessel/IDynamicLibrary.h"

namespace tessel::win32 {

class IWin32DynamicLibrary : public virtual IBase {
public:
    // The dlopen handle; null when nothing is loaded.
    virtual void* getHandle() = 0;
};

} // namespace tessel::win32
