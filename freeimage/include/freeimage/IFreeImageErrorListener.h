#pragma once

#include "tessel/IBase.h"

namespace freeimage {

// Receives FreeImage's messages while its owner works under the FreeImage lock.
class IFreeImageErrorListener : public virtual tessel::IBase {
public:
    // The FreeImage format number (-1 unknown) and the message, which may be null.
    virtual void onError(int format, const char* message) = 0;
};

} // namespace freeimage
