#pragma once

#include "tessel/IStreamBase.h"

namespace tessel {

class IOutStream;
class ISignal;

// A stream to read from. `read` never throws at the end of the data; it returns fewer
// bytes than asked, or 0. Negative counts raise CInvalidArgError.
class IInStream : public virtual IStreamBase {
public:
    // Copies the rest of this stream into `output` in pieces of `bufferSize` bytes, through
    // `buffer` or one allocated for the call. A set `cancel` signal stops it before the
    // next piece.
    virtual void copyTo(IOutStream* output, void* buffer, int32_t bufferSize, ISignal* cancel);
    // Exactly `count` bytes or CEndOfStreamError; what was read before the end stays read.
    virtual void readExactly(void* buffer, int32_t count) = 0;
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // What the source delivers in one step; possibly less than `read` would.
    virtual int32_t readSome(void* buffer, int32_t count) = 0;
    virtual void skipExactly(int32_t count) = 0;
    virtual int32_t skip(int32_t count) = 0;
    virtual int32_t skipSome(int32_t count) = 0;
    virtual bool isEnd() = 0;
};

} // namespace tessel
