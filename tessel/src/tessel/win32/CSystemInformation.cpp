#include "tessel/win32/CSystemInformation.h"

namespace tessel::win32 {

CSystemInformation::CSystemInformation() : CSystemInformation(96) {}

CSystemInformation::CSystemInformation(int32_t screenDpi) : m_screenDpi(screenDpi) {}

int32_t CSystemInformation::getPrimaryMonitorDpi() {
    return m_screenDpi;
}

} // namespace tessel::win32
