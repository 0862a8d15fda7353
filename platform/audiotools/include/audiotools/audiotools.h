#pragma once

// The objects of the audio-tools library (audiotools.so) and its three exports. The objects
// are used through these virtual operations in this slot order; each is ended through its
// first operation with the argument 1 (or, for the analyser, `destroy`).

#include <cstdint>

namespace audiotools {

// A graphic equaliser over interleaved PCM; preset 0 is flat.
class IEqualizer {
public:
    virtual void release(int flags) = 0;
    // 0 on success.
    virtual int init(int channels, int bytesPerSample, int sampleRate) = 0;
    // Changes the bytes in place.
    virtual void process(void* data, int size) = 0;
    virtual void selectPreset(int preset) = 0;

protected:
    virtual ~IEqualizer() = default;
};

// Measures the loudness of interleaved PCM. The level is on the decibel scale where 89 is
// the replay-gain reference: the integrated loudness in LUFS plus 107.
class INormalizeAnalysator {
public:
    virtual void release(int flags) = 0;
    // 0 on success.
    virtual int init(int channels, int bytesPerSample, int sampleRate) = 0;
    virtual void destroy() = 0;
    // 0 on success.
    virtual int analyse(const void* data, int size) = 0;
    // Minus infinity when nothing audible was measured.
    virtual double getLevel() = 0;

protected:
    virtual ~INormalizeAnalysator() = default;
};

using FCreateEqualizer = IEqualizer* (*)();
using FCreateNormalizeAnalysator = INormalizeAnalysator* (*)();
// 32767 × 10^(difference ÷ 20): the gain for a level difference, 32767 for unity.
using FConvertDeltaDBValue = double (*)(double difference);

// Levels in LUFS are shifted by this to the library's scale.
constexpr double kLevelOffset = 107.0;

} // namespace audiotools
