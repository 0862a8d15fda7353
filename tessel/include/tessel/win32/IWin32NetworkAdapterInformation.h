#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel::win32 {

class IWin32NetworkAdapterInformation : public virtual IBase {
public:
    // Backed by a device (not a bridge, tunnel, loopback or other software adapter).
    virtual bool isPhysical() = 0;
    virtual bool isVirtual() = 0;
    virtual int32_t getBusType() = 0;
};

} // namespace tessel::win32
