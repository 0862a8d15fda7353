#include "kmx2/samplerateconverter/CSampleRateConverter.h"

#include "kmx2/audio/CAudioChunk.h"
#include "tessel/CException.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CStringFormat.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <climits>
#include <cstring>

namespace kmx2::samplerateconverter {

using tessel::P;
using Converter = CSampleRateConverter::CChannelConverter;

namespace {

const double kHalfSqrt2 = 1.4142135623730951 * 0.5;

inline int16_t mix(int32_t a, int32_t b) {
    if (b < 0 && a < 0)
        return int16_t(a + b + (a * b) / 32768);
    if (b > 0 && a > 0)
        return int16_t(a + b - (a * b) / 32767);
    return int16_t(a + b);
}

inline int32_t attenuated(int32_t b) {
    return int32_t(double(b) * kHalfSqrt2);
}

inline int16_t mixA(int32_t a, int32_t b) {
    return mix(a, attenuated(b));
}

// One frame at a time through the derived class's static `frame` (in: the frame's source
// samples; out: one sample per target channel), with no virtual call per frame.
template <class Derived, int Sources, int Targets, int Acmod> class TFrameConverter : public Converter {
public:
    TFrameConverter() : Converter(Sources, Targets, Acmod) {}
    void convert(int32_t frames, std::vector<const uint8_t*> sources, int32_t stride,
                 std::vector<int16_t*> targets) override {
        int16_t in[Sources];
        int16_t out[Targets];
        for (int32_t f = 0; f < frames; ++f) {
            for (int k = 0; k < Sources; ++k) {
                std::memcpy(&in[k], sources[size_t(k)], 2);
                sources[size_t(k)] += stride;
            }
            Derived::frame(in, out);
            for (int c = 0; c < Targets; ++c)
                *targets[size_t(c)]++ = out[c];
        }
    }
};

template <class Derived, int Channels> class TCopyConverter : public TFrameConverter<Derived, Channels, Channels, -1> {
public:
    static void frame(const int16_t* s, int16_t* t) { std::memcpy(t, s, size_t(Channels) * 2); }
};

} // namespace

void Converter::mixSamples(int16_t* targets, const int16_t* sources, int32_t count, bool attenuate) {
    for (int32_t i = 0; i < count; ++i)
        targets[i] = attenuate ? mixA(targets[i], sources[i]) : mix(targets[i], sources[i]);
}

#define KMX2_CONVERTER(Name, S, T, A) \
    class CSampleRateConverter::Name final : public TFrameConverter<CSampleRateConverter::Name, S, T, A> { \
    public: \
        static void frame(const int16_t* s, int16_t* t); \
    }; \
    void CSampleRateConverter::Name::frame([[maybe_unused]] const int16_t* s, int16_t* t)

#define KMX2_COPY_CONVERTER(Name, C) \
    class CSampleRateConverter::Name final : public TCopyConverter<CSampleRateConverter::Name, C> {};

class CSampleRateConverter::CMonoToMonoConverter final : public Converter {
public:
    CMonoToMonoConverter() : Converter(1, 1, -1) {}
    void convert(int32_t frames, std::vector<const uint8_t*> sources, int32_t stride,
                 std::vector<int16_t*> targets) override {
        if (stride == 2) {
            std::memcpy(targets[0], sources[0], size_t(frames) * 2);
            return;
        }
        for (int32_t f = 0; f < frames; ++f, sources[0] += stride)
            std::memcpy(targets[0] + f, sources[0], 2);
    }
};

KMX2_CONVERTER(CMonoToStereoConverter, 1, 2, -1) { t[0] = t[1] = s[0]; }
KMX2_CONVERTER(CMonoTo3ChannelConverter, 1, 3, -1) {
    t[0] = t[1] = 0;
    t[2] = s[0];
}
KMX2_CONVERTER(CMonoTo6ChannelConverter, 1, 6, -1) {
    t[0] = t[1] = t[3] = t[4] = t[5] = 0;
    t[2] = s[0];
}
KMX2_CONVERTER(CStereoToMonoConverter, 2, 1, -1) { t[0] = mix(s[0], s[1]); }
KMX2_COPY_CONVERTER(CStereoToStereoConverter, 2)
KMX2_CONVERTER(CStereoTo3ChannelConverter, 2, 3, -1) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = 0;
}
KMX2_CONVERTER(CStereoTo6ChannelConverter, 2, 6, -1) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = t[3] = t[4] = t[5] = 0;
}
KMX2_CONVERTER(C3ChannelToMonoConverter, 3, 1, -1) { t[0] = mix(mix(s[2], s[0]), s[1]); }
KMX2_CONVERTER(C3ChannelToStereoConverter, 3, 2, -1) {
    t[0] = mix(attenuated(s[2]), s[0]);
    t[1] = mix(attenuated(s[2]), s[1]);
}
KMX2_COPY_CONVERTER(C3ChannelTo3ChannelConverter, 3)
KMX2_CONVERTER(C3ChannelTo6ChannelConverterAcmod4, 3, 6, 4) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = t[3] = 0;
    t[4] = t[5] = s[2];
}
KMX2_CONVERTER(C3ChannelTo6ChannelConverter, 3, 6, -1) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = s[2];
    t[3] = t[4] = t[5] = 0;
}
KMX2_CONVERTER(C4ChannelToStereoConverterAcmod5, 4, 2, 5) {
    t[0] = mixA(mixA(s[0], s[2]), s[3]);
    t[1] = mixA(mixA(s[1], s[2]), s[3]);
}
KMX2_CONVERTER(C4ChannelToStereoConverter, 4, 2, -1) {
    t[0] = mixA(s[0], s[2]);
    t[1] = mixA(s[1], s[3]);
}
KMX2_COPY_CONVERTER(C4ChannelTo4ChannelConverter, 4)
// The general four-to-six converter (2/2 layout), despite its name.
KMX2_CONVERTER(C4ChannelTo6ChannelConverterAcmod6, 4, 6, -1) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = t[3] = 0;
    t[4] = s[2];
    t[5] = s[3];
}
// Only for the 3/1 layout: left, right, centre, one surround fed to both rear positions.
KMX2_CONVERTER(C4ChannelTo6ChannelConverter, 4, 6, 5) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = s[2];
    t[3] = 0;
    t[4] = t[5] = s[3];
}
KMX2_CONVERTER(C5ChannelToStereoConverter, 5, 2, -1) {
    t[0] = mixA(mixA(s[0], s[2]), s[3]);
    t[1] = mixA(mixA(s[1], s[2]), s[4]);
}
KMX2_COPY_CONVERTER(C5ChannelTo5ChannelConverter, 5)
KMX2_CONVERTER(C5ChannelTo6Converter, 5, 6, -1) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = s[2];
    t[3] = 0;
    t[4] = s[3];
    t[5] = s[4];
}
KMX2_CONVERTER(C6ChannelToMonoConverter, 6, 1, -1) { t[0] = mix(mix(mix(mix(s[2], s[0]), s[1]), s[4]), s[5]); }
KMX2_CONVERTER(C6ChannelToStereoConverter, 6, 2, -1) {
    t[0] = mixA(mixA(s[0], s[2]), s[4]);
    t[1] = mixA(mixA(s[1], s[2]), s[5]);
}
KMX2_CONVERTER(C6ChannelTo3ChannelConverter, 6, 3, -1) {
    t[0] = mixA(s[0], s[4]);
    t[1] = mixA(s[1], s[5]);
    t[2] = s[2];
}
KMX2_COPY_CONVERTER(C6ChannelTo6ChannelConverter, 6)
KMX2_CONVERTER(C8ChannelToStereoConverter, 8, 2, -1) {
    t[0] = mixA(mixA(s[0], s[2]), s[4]);
    t[1] = mixA(mixA(s[1], s[2]), s[5]);
}
KMX2_CONVERTER(C8ChannelTo6ChannelConverter, 8, 6, -1) {
    std::memcpy(t, s, 12);
    t[4] = mixA(t[4], s[6]);
    t[5] = mixA(t[5], s[7]);
}

#undef KMX2_CONVERTER
#undef KMX2_COPY_CONVERTER

namespace {

[[noreturn]] void fail(const char16_t* message) {
    throw tessel::CError(message);
}

[[noreturn]] void failWithInts(const char16_t* format, int32_t a, int32_t b = 0, bool second = false) {
    tessel::CStringFormat text(format);
    text.pushInt(a);
    if (second)
        text.pushInt(b);
    throw tessel::CError(text.getString());
}

int32_t checkedSize(int64_t size) {
    if (size < 0 || size > INT32_MAX)
        fail(u"CSampleRateConverter: block too large");
    return int32_t(size);
}

} // namespace

CSampleRateConverter::CSampleRateConverter(int32_t sourceRate, int32_t sourceChannels, int32_t sourceBytesPerSample,
                                           int32_t targetRate, int32_t targetChannels, int32_t targetBytesPerSample,
                                           tessel::IMemoryManager* memoryManager, bool planar)
    : m_memoryManager(memoryManager), m_sourceRate(sourceRate), m_sourceChannels(sourceChannels),
      m_sourceBytesPerSample(sourceBytesPerSample), m_targetRate(targetRate), m_targetChannels(targetChannels),
      m_targetBytesPerSample(targetBytesPerSample), m_planar(planar) {
    if (!m_memoryManager)
        m_memoryManager = tessel::make<tessel::CMemoryManager>(30);
    m_channelConverters = {
        tessel::make<CMonoToMonoConverter>(),
        tessel::make<CMonoToStereoConverter>(),
        tessel::make<CMonoTo3ChannelConverter>(),
        tessel::make<CMonoTo6ChannelConverter>(),
        tessel::make<CStereoToMonoConverter>(),
        tessel::make<CStereoToStereoConverter>(),
        tessel::make<CStereoTo3ChannelConverter>(),
        tessel::make<CStereoTo6ChannelConverter>(),
        tessel::make<C3ChannelToMonoConverter>(),
        tessel::make<C3ChannelToStereoConverter>(),
        tessel::make<C3ChannelTo3ChannelConverter>(),
        tessel::make<C3ChannelTo6ChannelConverterAcmod4>(),
        tessel::make<C3ChannelTo6ChannelConverter>(),
        tessel::make<C4ChannelToStereoConverterAcmod5>(),
        tessel::make<C4ChannelToStereoConverter>(),
        tessel::make<C4ChannelTo4ChannelConverter>(),
        tessel::make<C4ChannelTo6ChannelConverterAcmod6>(),
        tessel::make<C4ChannelTo6ChannelConverter>(),
        tessel::make<C5ChannelToStereoConverter>(),
        tessel::make<C5ChannelTo5ChannelConverter>(),
        tessel::make<C5ChannelTo6Converter>(),
        tessel::make<C6ChannelToMonoConverter>(),
        tessel::make<C6ChannelToStereoConverter>(),
        tessel::make<C6ChannelTo3ChannelConverter>(),
        tessel::make<C6ChannelTo6ChannelConverter>(),
        tessel::make<C8ChannelToStereoConverter>(),
        tessel::make<C8ChannelTo6ChannelConverter>(),
    };
}

CSampleRateConverter::~CSampleRateConverter() {
    swr_free(&m_resampler);
}

void CSampleRateConverter::setStartTime(double seconds) {
    m_hasStartTime = true;
    m_startTime = seconds;
    m_deliveredFrames = 0;
}

P<Converter> CSampleRateConverter::findChannelConverter(int32_t sourceChannels, int32_t targetChannels,
                                                        int32_t acmod) const {
    for (const P<Converter>& converter : m_channelConverters)
        if (converter->getSourceChannelCount() == sourceChannels &&
            converter->getTargetChannelCount() == targetChannels && converter->getAcmod() == acmod)
            return converter;
    for (const P<Converter>& converter : m_channelConverters)
        if (converter->getSourceChannelCount() == sourceChannels &&
            converter->getTargetChannelCount() == targetChannels && converter->getAcmod() == -1)
            return converter;
    return nullptr;
}

void CSampleRateConverter::createResampler() {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, m_targetChannels);
    SwrContext* context = nullptr;
    int result = swr_alloc_set_opts2(&context, &layout, AV_SAMPLE_FMT_S16P, m_targetRate, &layout,
                                     AV_SAMPLE_FMT_S16P, m_sourceRate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (result >= 0) {
        av_opt_set_int(context, "filter_size", 16, 0);
        av_opt_set_int(context, "phase_shift", 10, 0);
        av_opt_set_int(context, "linear_interp", 0, 0);
        av_opt_set_double(context, "cutoff", 1.0, 0);
        result = swr_init(context);
    }
    if (result < 0) {
        swr_free(&context);
        tessel::CStringFormat text(u"CSampleRateConverter: could not set up the resampler for %d -> %d Hz");
        text.pushInt(m_sourceRate).pushInt(m_targetRate);
        throw tessel::CError(text.getString());
    }
    m_resampler = context;
}

P<audio::IAudioChunk> CSampleRateConverter::convert(const void* data, int32_t size, int32_t acmod) {
    P<tessel::IMemoryBlock> silence;
    if (!data || size <= 0) {
        const int64_t second = int64_t(m_sourceRate) * m_sourceChannels * m_sourceBytesPerSample;
        silence = m_memoryManager->allocate(checkedSize(second > 0 ? second : 0));
        silence->fill(0);
        data = silence->getData();
        size = silence->getSize();
    }
    if (m_sourceChannels == 0)
        fail(u"CSampleRateConverter: source channel count should not be zero");
    if (m_sourceBytesPerSample == 0)
        fail(u"CSampleRateConverter: source sample size should not be zero");
    if (m_sourceChannels < 0 || m_sourceBytesPerSample < 1 || m_sourceBytesPerSample > 4)
        failWithInts(u"CSampleRateConverter: could not convert samples to short SrcBytesPerSample %d",
                     m_sourceBytesPerSample);
    const int32_t frames = size / m_sourceChannels / m_sourceBytesPerSample;
    const int32_t tail = m_pendingBlocks.empty() ? 0 : m_pendingBlocks[0]->getSize() - m_consumedBytes[0];

    P<Converter> converter = findChannelConverter(m_sourceChannels, m_targetChannels, acmod);
    if (!converter)
        failWithInts(u"CSampleRateConverter: no suitable ChannelConversion found for %d -> %d", m_sourceChannels,
                     m_targetChannels, true);

    // Every sample widened to 16 bits: unsigned 8-bit samples are centred, wider ones keep
    // their upper two bytes.
    const int32_t samples = frames * m_sourceChannels;
    P<tessel::IMemoryBlock> wide = m_memoryManager->allocate(checkedSize(int64_t(samples) * 2));
    {
        const uint8_t* in = static_cast<const uint8_t*>(data);
        int16_t* out = reinterpret_cast<int16_t*>(wide->getData());
        switch (m_sourceBytesPerSample) {
        case 1:
            for (int32_t i = 0; i < samples; ++i)
                out[i] = int16_t((int32_t(in[i]) - 128) * 256);
            break;
        case 2:
            std::memcpy(out, in, size_t(samples) * 2);
            break;
        default: {
            const int32_t width = m_sourceBytesPerSample;
            for (int32_t i = 0; i < samples; ++i, in += width)
                out[i] = int16_t(uint16_t(in[width - 2] | (in[width - 1] << 8)));
        }
        }
    }

    const int32_t channelBytes = checkedSize(int64_t(tail) + int64_t(frames) * 2);
    std::vector<P<tessel::IMemoryBlock>> blocks;
    std::vector<int16_t*> targets;
    for (int32_t c = 0; c < m_targetChannels; ++c) {
        P<tessel::IMemoryBlock> block = m_memoryManager->allocate(channelBytes);
        if (tail > 0)
            std::memcpy(block->getData(), m_pendingBlocks[size_t(c)]->getData() + m_consumedBytes[size_t(c)],
                        size_t(tail));
        targets.push_back(reinterpret_cast<int16_t*>(block->getData() + tail));
        blocks.push_back(std::move(block));
    }
    std::vector<const uint8_t*> sources;
    for (int32_t k = 0; k < m_sourceChannels; ++k)
        sources.push_back(wide->getData() + 2 * k);
    if (frames > 0)
        converter->convert(frames, sources, 2 * m_sourceChannels, targets);
    wide = nullptr;

    if (!m_resampler)
        createResampler();
    m_pendingBlocks = std::move(blocks);
    m_consumedBytes.resize(size_t(m_targetChannels), 0);

    // The filter takes all input; what it cannot hand out within the cap it keeps for the
    // next call, ahead of that call's input.
    const int32_t fed = channelBytes / 2;
    const int32_t room = std::max(0, std::min(kMaxOutputFrames, swr_get_out_samples(m_resampler, fed)));
    P<tessel::IMemoryBlock> planes = m_memoryManager->allocate(checkedSize(int64_t(room) * 2 * m_targetChannels));
    static const int16_t kNothing = 0;
    std::vector<const uint8_t*> in;
    std::vector<uint8_t*> out;
    for (int32_t c = 0; c < m_targetChannels; ++c) {
        const uint8_t* pending = m_pendingBlocks[size_t(c)]->getData();
        in.push_back(pending ? pending : reinterpret_cast<const uint8_t*>(&kNothing));
        out.push_back(planes->getData() + size_t(c) * size_t(room) * 2);
    }
    int32_t count = 0;
    if (m_targetChannels > 0) {
        count = swr_convert(m_resampler, out.data(), room, in.data(), fed);
        if (count < 0)
            fail(u"CSampleRateConverter: resampling failed");
    }
    for (int32_t c = 0; c < m_targetChannels; ++c)
        m_consumedBytes[size_t(c)] = fed * 2;

    const int32_t width = m_targetBytesPerSample;
    P<tessel::IMemoryBlock> result =
        m_memoryManager->allocate(checkedSize(int64_t(count) * std::max(width, 0) * m_targetChannels));
    if (width != 1 && width != 2)
        result->fill(0);
    uint8_t* target = result->getData();
    for (int32_t c = 0; c < m_targetChannels; ++c) {
        const int16_t* plane = reinterpret_cast<const int16_t*>(out[size_t(c)]);
        const size_t step = m_planar ? size_t(width) : size_t(width) * size_t(m_targetChannels);
        uint8_t* slot = m_planar ? target + size_t(c) * size_t(count) * size_t(width) : target + size_t(c) * size_t(width);
        if (width == 2) {
            for (int32_t i = 0; i < count; ++i, slot += step)
                std::memcpy(slot, &plane[i], 2);
        } else if (width > 0) {
            for (int32_t i = 0; i < count; ++i, slot += step)
                *slot = uint8_t(int32_t((plane[i] / 65535.0 + 0.5) * 255.0));
        }
    }

    double time = double(m_deliveredFrames) / double(m_targetRate);
    if (m_hasStartTime)
        time += m_startTime;
    m_deliveredFrames += uint32_t(count);
    return tessel::make<audio::CAudioChunk>(time, result.get());
}

} // namespace kmx2::samplerateconverter
