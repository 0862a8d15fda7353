#pragma once

#include "tessel/IBase.h"

#include <cstdint>

namespace tessel {

class IInStream;

// A stream put together from windows on other input streams, read one after another.
class IMultipartInStream : public virtual IBase {
public:
    // Appends the window of `length` bytes from `start` of the stream; the stream is held.
    virtual void addPart(IInStream* stream, int64_t start, int64_t length) = 0;
    // Appends the whole stream as it is now: from 0 to its present size.
    virtual void addPart(IInStream* stream) = 0;
};

} // namespace tessel
