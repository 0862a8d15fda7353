#pragma once

#include "tessel/IBase.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Writes text in one encoding, after a byte-order mark when the kind asks for one.
class ITextFileWriter : public virtual IBase {
public:
    // Each line of the text followed by "\r\n"; carriage returns of the text are dropped.
    virtual void writeLines(const String& text) = 0;
    virtual void write(const String& text) = 0;
    virtual void flush() = 0;
    // The byte-order-mark kind: 0 none (code page text), 1 UTF-8, 3 UTF-16 little-endian.
    // Other kinds write UTF-8 (5: UTF-32 little-endian), but their mark is refused.
    virtual void setBOMType(int32_t kind) = 0;
};

} // namespace tessel
