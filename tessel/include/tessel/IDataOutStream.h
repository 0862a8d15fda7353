#pragma once

#include "tessel/IOutStream.h"

#include <cstdint>

namespace tessel {

// An output stream that writes typed values in the library's serialisation format:
// numbers little-endian, back to back, without tags.
class IDataOutStream : public virtual IOutStream {
public:
    virtual void writeInt32(int32_t value) = 0;
};

} // namespace tessel
