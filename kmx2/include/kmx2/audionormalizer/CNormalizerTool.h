#pragma once

#include "kmx2/audiotoolshandler/CAudioToolsHandler.h"
#include "kmx2/samplerateconverter/CSampleRateConverter.h"
#include "tessel/IMemoryManager.h"

namespace audionormalizer {

// Normalises the loudness of a PCM stream in two passes: the first measures every block
// (as 44100 Hz stereo 16-bit, converting other formats), the second multiplies the same
// blocks in place by the gain that brings the measured level to the target, with a soft
// limiter when the gain is above 1.
class CNormalizerTool : public tessel::CObject {
public:
    explicit CNormalizerTool(double targetLevel);
    ~CNormalizerTool() override;

    // False when the audio tools or their analyser cannot be had or set up.
    bool init(int channelCount, int sampleRate, int bytesPerSample, tessel::IMemoryManager* memoryManager);
    bool analyse(const void* data, int size);
    // The gain (-1.0 when nothing was analysed); the measured level when asked.
    double finishAnalysis(double* measuredLevel);
    // A negative gain takes the computed one.
    bool apply(void* data, int size, double gain);
    static bool applyGain(void* data, unsigned size, double gain, int bytesPerSample);

private:
    void endAnalysator();

    tessel::P<audiotoolshandler::CAudioToolsHandler> m_handler;
    audiotools::INormalizeAnalysator* m_analysator = nullptr;
    tessel::P<kmx2::samplerateconverter::CSampleRateConverter> m_converter;
    int m_bytesPerSample = 2;
    double m_targetLevel;
    double m_gain = -1.0;
};

} // namespace audionormalizer
