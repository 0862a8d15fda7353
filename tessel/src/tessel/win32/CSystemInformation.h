#pragma once

#include "tessel/CObject.h"
#include "tessel/ISystemInformation.h"

namespace tessel::win32 {

class CSystemInformation : public CObject, public virtual ISystemInformation {
public:
    // 96 dpi, the resolution of a machine without a display.
    CSystemInformation();
    explicit CSystemInformation(int32_t screenDpi);

    int32_t getPrimaryMonitorDpi() override;

private:
    int32_t m_screenDpi;
};

} // namespace tessel::win32
