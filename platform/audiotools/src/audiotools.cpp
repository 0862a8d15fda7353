#include "audiotools/audiotools.h"

#include <ebur128.h>

#include <cmath>
#include <cstring>
#include <vector>

#define AUDIOTOOLS_EXPORT extern "C" __attribute__((visibility("default")))

namespace audiotools {

namespace {

// Band centres in Hz and each preset's gains in dB; preset 0 (and any unknown number) is flat.
const double kBands[] = {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr int kBandCount = int(std::size(kBands));
const double kPresets[][kBandCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct SBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

class CEqualizer final : public IEqualizer {
public:
    void release(int) override { delete this; }
    int init(int channels, int bytesPerSample, int sampleRate) override {
        if (channels <= 0 || sampleRate <= 0 || (bytesPerSample != 1 && bytesPerSample != 2))
            return -1;
        m_channels = channels;
        m_bytes = bytesPerSample;
        m_rate = sampleRate;
        m_state.assign(size_t(channels) * kBandCount * 4, 0.0);
        design();
        return 0;
    }
    void process(void* data, int size) override {
        if (!data || size <= 0 || m_channels == 0 || m_filters.empty())
            return;
        const int frames = size / (m_channels * m_bytes);
        uint8_t* bytes = static_cast<uint8_t*>(data);
        for (int f = 0; f < frames; ++f) {
            for (int c = 0; c < m_channels; ++c) {
                uint8_t* slot = bytes + (size_t(f) * m_channels + c) * m_bytes;
                double x = m_bytes == 2 ? double(int16_t(uint16_t(slot[0] | (slot[1] << 8))))
                                        : double(int(slot[0]) - 128) * 256.0;
                double* state = &m_state[size_t(c) * kBandCount * 4];
                for (size_t b = 0; b < m_filters.size(); ++b, state += 4) {
                    const SBiquad& q = m_filters[b];
                    const double y = q.b0 * x + q.b1 * state[0] + q.b2 * state[1] - q.a1 * state[2] - q.a2 * state[3];
                    state[1] = state[0];
                    state[0] = x;
                    state[3] = state[2];
                    state[2] = y;
                    x = y;
                }
                const int32_t value = int32_t(std::lround(std::fmax(-32768.0, std::fmin(32767.0, x))));
                if (m_bytes == 2) {
                    slot[0] = uint8_t(value);
                    slot[1] = uint8_t(uint16_t(value) >> 8);
                } else {
                    slot[0] = uint8_t((value >> 8) + 128);
                }
            }
        }
    }
    void selectPreset(int preset) override {
        m_preset = preset;
        design();
    }

private:
    // Peaking filters for the bands the preset lifts or cuts; a flat preset has none.
    void design() {
        m_filters.clear();
        if (m_rate <= 0)
            return;
        const double* gains = m_preset >= 0 && m_preset < int(std::size(kPresets)) ? kPresets[m_preset] : kPresets[0];
        for (int b = 0; b < kBandCount; ++b) {
            if (gains[b] == 0.0 || kBands[b] >= m_rate / 2.0)
                continue;
            const double a = std::pow(10.0, gains[b] / 40.0);
            const double w = 2.0 * M_PI * kBands[b] / m_rate;
            const double alpha = std::sin(w) / (2.0 * 1.41);
            const double a0 = 1.0 + alpha / a;
            SBiquad q;
            q.b0 = (1.0 + alpha * a) / a0;
            q.b1 = -2.0 * std::cos(w) / a0;
            q.b2 = (1.0 - alpha * a) / a0;
            q.a1 = q.b1;
            q.a2 = (1.0 - alpha / a) / a0;
            m_filters.push_back(q);
        }
    }

    int m_channels = 0, m_bytes = 2, m_rate = 0, m_preset = 0;
    std::vector<SBiquad> m_filters;
    std::vector<double> m_state;
};

class CNormalizeAnalysator final : public INormalizeAnalysator {
public:
    ~CNormalizeAnalysator() override {
        if (m_state)
            ebur128_destroy(&m_state);
    }
    void release(int) override { delete this; }
    int init(int channels, int bytesPerSample, int sampleRate) override {
        if (m_state)
            ebur128_destroy(&m_state);
        if (channels <= 0 || sampleRate <= 0 || bytesPerSample != 2)
            return -1;
        m_state = ebur128_init(unsigned(channels), unsigned(sampleRate), EBUR128_MODE_I);
        m_channels = channels;
        return m_state ? 0 : -1;
    }
    void destroy() override { delete this; }
    int analyse(const void* data, int size) override {
        if (!m_state || !data || size < 0)
            return -1;
        const size_t frames = size_t(size) / (size_t(m_channels) * 2);
        if (frames == 0)
            return 0;
        // libebur128 wants aligned samples; blocks may start anywhere.
        m_buffer.resize(frames * size_t(m_channels));
        std::memcpy(m_buffer.data(), data, m_buffer.size() * 2);
        return ebur128_add_frames_short(m_state, m_buffer.data(), frames) == EBUR128_SUCCESS ? 0 : -1;
    }
    double getLevel() override {
        double loudness = -HUGE_VAL;
        if (!m_state || ebur128_loudness_global(m_state, &loudness) != EBUR128_SUCCESS)
            return -HUGE_VAL;
        return loudness + kLevelOffset;
    }

private:
    ebur128_state* m_state = nullptr;
    int m_channels = 0;
    std::vector<int16_t> m_buffer;
};

} // namespace

} // namespace audiotools

AUDIOTOOLS_EXPORT audiotools::IEqualizer* createEqualizer() {
    return new audiotools::CEqualizer();
}

AUDIOTOOLS_EXPORT audiotools::INormalizeAnalysator* createNormalizeAnalysator() {
    return new audiotools::CNormalizeAnalysator();
}

AUDIOTOOLS_EXPORT double convertDeltaDBValue(double difference) {
    return 32767.0 * std::pow(10.0, difference / 20.0);
}
