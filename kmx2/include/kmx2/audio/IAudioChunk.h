#pragma once

#include "tessel/IBase.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/ISerializable.h"
#include "tessel/P.h"

#include <cstdint>

namespace kmx2::audio {

// A time stamp and a block of interleaved PCM in the format of its source or format.
class IAudioChunk : public virtual tessel::IBase, public virtual tessel::ISerializable {
public:
    // Seconds from the start of the stream to the chunk's first sample.
    virtual double getTime() = 0;
    virtual uint8_t* getData() = 0;
    virtual int32_t getSize() = 0;
    virtual tessel::P<tessel::IMemoryBlock> getMemoryBlock() = 0;
};

} // namespace kmx2::audio
