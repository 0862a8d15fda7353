#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

// Hears of every piece written to an observed stream, before it is written.
class IOutStreamListener : public virtual IBase {
public:
    // False asks a running copy to stop before this piece.
    virtual bool onWrite(int32_t byteCount) = 0;
};

} // namespace tessel
