#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IURI;

// What every stream has: a position, a size, an open or closed state and the URI it
// stands for. Positions and sizes are 64-bit; byte counts of reads, skips and writes
// are 32-bit.
class IStreamBase : public virtual IBase {
public:
    virtual int64_t getPosition() = 0;
    virtual int64_t getSize() = 0;
    virtual bool isClosed() = 0;
    virtual void close() = 0;
    // The URI the stream stands for, or none.
    virtual P<IURI> getURI() = 0;
};

} // namespace tessel
