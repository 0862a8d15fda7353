#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IUniqueNumberGenerator.h"

namespace tessel::win32 {

// Numbers from fresh GUIDs, so that numbers stored by earlier runs (documents, skins)
// are not met again.
class CUniqueNumberGenerator : public virtual IUniqueNumberGenerator, public CObject {
public:
    CUniqueNumberGenerator();

    // The last eight bytes of a new GUID, little-endian. A failed GUID raises CException
    // "OS Error".
    uint64_t generateUniqueNumber() override;

private:
    P<IMutex> m_mutex;
};

} // namespace tessel::win32
