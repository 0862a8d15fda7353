#pragma once

#include "kmx2/audio/IAudioChunk.h"
#include "tessel/CObject.h"

namespace kmx2::audio {

// Serialised as the time stamp's 8 bytes and the block's own form; reading lets the
// existing block read itself, so a chunk to be read is made with an empty block.
class CAudioChunk : public tessel::CObject, public virtual IAudioChunk {
public:
    CAudioChunk(double time, tessel::IMemoryBlock* data);

    double getTime() override;
    uint8_t* getData() override;
    int32_t getSize() override;
    tessel::P<tessel::IMemoryBlock> getMemoryBlock() override;

    void writeTo(tessel::IDataOutStream* stream) override;
    bool readFrom(tessel::IDataInStream* stream) override;

private:
    double m_time;
    tessel::P<tessel::IMemoryBlock> m_data;
};

} // namespace kmx2::audio
