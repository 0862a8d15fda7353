#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// The decoded text of a whole file, handed out line by line.
class ITextFileReader : public virtual IBase {
public:
    virtual bool hasMoreLines() = 0;
    // Back to the first line.
    virtual void reset() = 0;
    // The next line without its line end; after the last one CException.
    virtual String readLine() = 0;
    // The lines left, joined by "\n".
    virtual String readRest() = 0;
    virtual int32_t getLineCount() = 0;
    virtual String getText() = 0;
};

} // namespace tessel
