#pragma once

#include "tessel/IStreamBase.h"

namespace tessel {

class IInStream;
class ISignal;

// A stream to write to. Negative counts raise CInvalidArgError.
class IOutStream : public virtual IStreamBase {
public:
    // Copies the rest of `input` into this stream in pieces of `bufferSize` bytes, through
    // `buffer` or one allocated for the call. A set `cancel` signal stops it before the
    // next piece; a negative count from the input's `read` raises CException.
    virtual void copyFrom(IInStream* input, void* buffer, int32_t bufferSize, ISignal* cancel);
    // Writes all `count` bytes.
    virtual void write(const void* buffer, int32_t count) = 0;
    // Writes what the sink takes in one step and returns that count.
    virtual int32_t writeSome(const void* buffer, int32_t count) = 0;
    virtual void flush() = 0;
};

} // namespace tessel
