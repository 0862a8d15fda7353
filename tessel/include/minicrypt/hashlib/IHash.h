#pragma once

#include "tessel/CMemoryBlock.h"
#include "tessel/IBase.h"
#include "tessel/IInStream.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace minicrypt::hashlib {

// A message digest fed in any mix of updates; the digest covers every byte fed, in order.
// The first digest request finishes it; later requests give the same value.
class IHash : public virtual tessel::IBase {
public:
    // Feeds the stream's remaining bytes; the stream stays open.
    virtual void update(tessel::IInStream* stream) = 0;
    // Feeds the text's UTF-8 bytes, without a terminator.
    virtual void updateText(const tessel::String& text) = 0;
    // Feeds what the URI names, read through the process's stream manager.
    virtual void updateFromUri(const tessel::IURI& uri) = 0;
    virtual tessel::P<tessel::CMemoryBlock> getDigest() = 0;
    // Lower-case hexadecimal digits, two per byte, high nibble first.
    virtual tessel::String getHexDigest() = 0;
};

} // namespace minicrypt::hashlib
