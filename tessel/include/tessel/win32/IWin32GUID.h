#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel::win32 {

// The Windows GUID record; in memory (little-endian) it is the 16 bytes of IGUID::getBytes.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

class IWin32GUID : public virtual IBase {
public:
    virtual void getGUID(GUID& out) = 0;
};

} // namespace tessel::win32
