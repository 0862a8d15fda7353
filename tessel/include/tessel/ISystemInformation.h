#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class ISystemInformation : public virtual IBase {
public:
    // The screen resolution in dots per inch.
    virtual int32_t getPrimaryMonitorDpi() = 0;
};

P<ISystemInformation>& getSystemInformation();

// A length in pixels at 96 dpi scaled to the screen's resolution, truncated toward zero
// (and kept within the 32-bit range).
int32_t scaleByDpi(int32_t length);

} // namespace tessel
