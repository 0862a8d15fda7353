#pragma once

#include "tessel/IInStream.h"

namespace tessel {

// A stream read and written through one position. It carries the writing operations of
// IOutStream but is not an IOutStream by type; classes that are both implement both.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const void* buffer, int32_t count) = 0;
    virtual int32_t writeSome(const void* buffer, int32_t count) = 0;
    virtual void flush() = 0;
};

} // namespace tessel
