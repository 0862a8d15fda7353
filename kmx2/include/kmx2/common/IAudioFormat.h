#pragma once

#include "kmx2/audio/IAudioChunk.h"
#include "kmx2/common/IFormat.h"

namespace kmx2::common {

class IAudioFormat : public virtual IFormat {
public:
    virtual int32_t getSampleRate() = 0;
    virtual int32_t getChannelCount() = 0;
    virtual int32_t getBytesPerSample() = 0;
    // Quality for variable bit rate, 0.0 to 1.0.
    virtual void setAudioQuality(double quality) = 0;
    // Bits per second; -1 leaves a bound open.
    virtual void setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) = 0;
    virtual void writeAudioChunk(audio::IAudioChunk* chunk) = 0;
};

} // namespace kmx2::common
