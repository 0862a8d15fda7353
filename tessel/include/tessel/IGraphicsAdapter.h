#pragma once

#include "tessel/IBase.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// One graphics adapter; what cannot be known is empty, -1 or 0 as each operation says.
class IGraphicsAdapter : public virtual IBase {
public:
    virtual String getDeviceId() = 0;
    virtual String getName() = 0;
    virtual String getInstalledDisplayDrivers() = 0;
    virtual String getDriverVersion() = 0;
    // Bytes; -1 when unknown.
    virtual int64_t getAdapterRam() = 0;
    // -1 when unknown.
    virtual int32_t getConfigManagerErrorCode() = 0;
    // 0 when unknown, as the two below.
    virtual void getCurrentResolution(int32_t& horizontal, int32_t& vertical) = 0;
    virtual int32_t getCurrentBitsPerPixel() = 0;
    virtual int32_t getCurrentRefreshRate() = 0;
};

} // namespace tessel
