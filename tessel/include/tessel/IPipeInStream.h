#pragma once

#include "tessel/IInStream.h"

#include <cstdint>

namespace tessel {

// The reading side of a pipe as a stream.
class IPipeInStream : public virtual IInStream {
public:
    // Kept for callers that set a read time-out; reads here block or answer what waits.
    virtual void setTimeout(uint32_t milliseconds) = 0;
    // Bytes that can be read now without waiting.
    virtual int32_t getAvailable() = 0;
};

} // namespace tessel
