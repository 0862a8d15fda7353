#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// Follows a file copy; returning false stops it.
class ICopyFileProgessListener : public virtual IBase {
public:
    virtual bool onCopyProgress(int64_t bytesDone, int64_t totalBytes) = 0;
};

} // namespace tessel
