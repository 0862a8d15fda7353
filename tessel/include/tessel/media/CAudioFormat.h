#pragma once

#include "tessel/CObject.h"

#include <cstdint>

namespace tessel::media {

// The PCM layout devices, players and recorders agree on. Immutable.
class CAudioFormat : public CObject {
public:
    CAudioFormat(int32_t sampleRate, int32_t bits, int32_t channels);

    int32_t getSampleRate() const { return m_sampleRate; }
    int32_t getBits() const { return m_bits; }
    int32_t getChannels() const { return m_channels; }
    int32_t getBytesPerSample() const { return m_bits / 8; }

    // "Sample Rate: 44100 Channel: 2 Bits: 16"
    String toString() override;

private:
    int32_t m_sampleRate;
    int32_t m_bits;
    int32_t m_channels;
};

} // namespace tessel::media
