#pragma once

#include "tessel/IInStream.h"

#include <cstdint>

namespace tessel {

// An input stream that reads the typed values an IDataOutStream wrote. A value the
// stream cannot deliver in full raises CEndOfStreamError.
class IDataInStream : public virtual IInStream {
public:
    virtual int32_t readInt32() = 0;
};

} // namespace tessel
