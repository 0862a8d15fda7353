#include "kmx2/audionormalizer/CNormalizerTool.h"

#include "tessel/CException.h"

#include <cmath>
#include <cstring>

namespace audionormalizer {

CNormalizerTool::CNormalizerTool(double targetLevel) : m_targetLevel(targetLevel) {}

CNormalizerTool::~CNormalizerTool() {
    try {
        finishAnalysis(nullptr);
    } catch (const tessel::CException&) {
    }
    endAnalysator();
}

void CNormalizerTool::endAnalysator() {
    if (m_analysator) {
        m_analysator->destroy();
        m_analysator = nullptr;
    }
}

bool CNormalizerTool::init(int channelCount, int sampleRate, int bytesPerSample,
                           tessel::IMemoryManager* memoryManager) {
    m_gain = -1.0;
    m_bytesPerSample = bytesPerSample;
    endAnalysator();
    m_converter = nullptr;
    try {
        m_handler = tessel::make<audiotoolshandler::CAudioToolsHandler>();
        m_analysator = m_handler->createNormalizeAnalysator();
    } catch (const tessel::CException&) {
        // Without the library there is nothing to measure with.
        m_handler = nullptr;
        return false;
    }
    if (!m_analysator || m_analysator->init(2, 2, 44100) != 0)
        return false;
    if (sampleRate != 44100 || channelCount != 2 || bytesPerSample != 2)
        m_converter = tessel::make<kmx2::samplerateconverter::CSampleRateConverter>(
            sampleRate, channelCount, bytesPerSample, 44100, 2, 2, memoryManager, false);
    return true;
}

bool CNormalizerTool::analyse(const void* data, int size) {
    if (!data || size <= 0 || !m_analysator)
        return false;
    if (!m_converter)
        return m_analysator->analyse(data, size) == 0;
    tessel::P<kmx2::audio::IAudioChunk> chunk = m_converter->convert(data, size, -1);
    return m_analysator->analyse(chunk->getData(), chunk->getSize()) == 0;
}

double CNormalizerTool::finishAnalysis(double* measuredLevel) {
    if (m_analysator && m_handler) {
        if (measuredLevel)
            *measuredLevel = m_analysator->getLevel();
        const double level = m_analysator->getLevel();
        // Silence has no level; it is left as it is.
        m_gain = std::isfinite(level) ? m_handler->convertDeltaDBValue(m_targetLevel - level) / 32767.0 : 1.0;
    }
    endAnalysator();
    m_handler = nullptr;
    m_converter = nullptr;
    return m_gain;
}

bool CNormalizerTool::apply(void* data, int size, double gain) {
    if (!data || size <= 0)
        return false;
    if (m_analysator || m_gain < 0.0)
        finishAnalysis(nullptr);
    if (gain < 0.0)
        gain = m_gain;
    if (gain < 0.0)
        return false;
    return applyGain(data, unsigned(size), gain, m_bytesPerSample);
}

bool CNormalizerTool::applyGain(void* data, unsigned size, double gain, int bytesPerSample) {
    if (!data || size < 1 || gain < 0.0 || !std::isfinite(gain))
        return false;
    if (bytesPerSample != 1 && bytesPerSample != 2)
        return false;
    const float g = float(gain);
    const double fullScale = bytesPerSample == 1 ? 128.0 : 32767.0;
    auto scale = [&](float x) {
        float c = 1.0f;
        if (g > 1.0f) {
            float b = (1.0f - std::fabs(g * x)) * 0.15f + 0.85f;
            if (b >= 1.0f)
                b = 1.0f;
            if (b <= 0.0f)
                b = 0.0f;
            c = b * b;
        }
        return double(x) * gain * double(c) * fullScale;
    };
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if (bytesPerSample == 1) {
        for (unsigned i = 0; i < size; ++i) {
            const float x = float(int8_t(bytes[i])) * 0.0078125f;
            bytes[i] = uint8_t(int8_t(std::trunc(scale(x))));
        }
        return true;
    }
    for (unsigned i = 0; i + 1 < size; i += 2) {
        int16_t s;
        std::memcpy(&s, bytes + i, 2);
        const float x = float(s) / 32767.0f;
        const int16_t result = int16_t(std::trunc(scale(x)));
        std::memcpy(bytes + i, &result, 2);
    }
    return true;
}

} // namespace audionormalizer
