#include "kmx2/samplerateconverter/CSampleRateConverter.h"
#include "testSupport.h"
#include "writerSupport.h"

#include <gtest/gtest.h>


using namespace kmx2test;
using kmx2::samplerateconverter::CSampleRateConverter;
using Converter = CSampleRateConverter::CChannelConverter;

namespace {

int16_t mixed(int16_t a, int16_t b, bool attenuate) {
    Converter::mixSamples(&a, &b, 1, attenuate);
    return a;
}

// One frame through a converter: the target samples.
std::vector<int16_t> convertFrame(Converter* converter, const std::vector<int16_t>& in) {
    const int32_t sources = converter->getSourceChannelCount();
    const int32_t targets = converter->getTargetChannelCount();
    std::vector<int16_t> out(size_t(targets), int16_t(0x5555));
    std::vector<const uint8_t*> sourcePositions;
    for (int32_t k = 0; k < sources; ++k)
        sourcePositions.push_back(reinterpret_cast<const uint8_t*>(in.data() + k));
    std::vector<int16_t*> targetPositions;
    for (int32_t c = 0; c < targets; ++c)
        targetPositions.push_back(out.data() + c);
    converter->convert(1, sourcePositions, 2 * sources, targetPositions);
    return out;
}

CSampleRateConverter& converters() {
    static tessel::P<CSampleRateConverter> converter =
        tessel::make<CSampleRateConverter>(44100, 2, 2, 44100, 2, 2, nullptr, false);
    return *converter;
}

} // namespace

TEST(ChannelConverterTest, MixingSaturatesSoftlyAndAttenuationTruncates) {
    EXPECT_EQ(mixed(32767, 32767, false), 32767);
    EXPECT_EQ(mixed(-32768, -32768, false), -32768);
    EXPECT_EQ(mixed(16384, 16384, false), 24576);
    EXPECT_EQ(mixed(-1000, 1000, false), 0);
    EXPECT_EQ(mixed(0, 1, true), 0);
    EXPECT_EQ(mixed(0, -1, true), 0);
    EXPECT_EQ(mixed(0, 32767, true), 23169);
    EXPECT_EQ(mixed(0, -32768, true), -23170);
}

TEST(ChannelConverterTest, EveryConverterMapsItsPositions) {
    const std::vector<int16_t> s = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    auto in = [&](int n) { return std::vector<int16_t>(s.begin(), s.begin() + n); };
    auto m = [](int16_t a, int16_t b) { return mixed(a, b, false); };
    auto ma = [](int16_t a, int16_t b) { return mixed(a, b, true); };
    struct Case {
        int sources, targets, acmod;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {1, 1, -1, {1000}},
        {1, 2, -1, {1000, 1000}},
        {1, 3, -1, {0, 0, 1000}},
        {1, 6, -1, {0, 0, 1000, 0, 0, 0}},
        {2, 1, -1, {m(1000, 2000)}},
        {2, 2, -1, {1000, 2000}},
        {2, 3, -1, {1000, 2000, 0}},
        {2, 6, -1, {1000, 2000, 0, 0, 0, 0}},
        {3, 1, -1, {m(m(3000, 1000), 2000)}},
        {3, 2, -1, {ma(0, 3000) == 2121 ? m(2121, 1000) : int16_t(-1), m(2121, 2000)}},
        {3, 3, -1, {1000, 2000, 3000}},
        {3, 6, 4, {1000, 2000, 0, 0, 3000, 3000}},
        {3, 6, -1, {1000, 2000, 3000, 0, 0, 0}},
        {4, 2, 5, {ma(ma(1000, 3000), 4000), ma(ma(2000, 3000), 4000)}},
        {4, 2, -1, {ma(1000, 3000), ma(2000, 4000)}},
        {4, 4, -1, {1000, 2000, 3000, 4000}},
        {4, 6, -1, {1000, 2000, 0, 0, 3000, 4000}},
        {4, 6, 5, {1000, 2000, 3000, 0, 4000, 4000}},
        {5, 2, -1, {ma(ma(1000, 3000), 4000), ma(ma(2000, 3000), 5000)}},
        {5, 5, -1, {1000, 2000, 3000, 4000, 5000}},
        {5, 6, -1, {1000, 2000, 3000, 0, 4000, 5000}},
        {6, 1, -1, {m(m(m(m(3000, 1000), 2000), 5000), 6000)}},
        {6, 2, -1, {ma(ma(1000, 3000), 5000), ma(ma(2000, 3000), 6000)}},
        {6, 3, -1, {ma(1000, 5000), ma(2000, 6000), 3000}},
        {6, 6, -1, {1000, 2000, 3000, 4000, 5000, 6000}},
        {8, 2, -1, {ma(ma(1000, 3000), 5000), ma(ma(2000, 3000), 6000)}},
        {8, 6, -1, {1000, 2000, 3000, 4000, ma(5000, 7000), ma(6000, 8000)}},
    };
    ASSERT_EQ(converters().getChannelConverters().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.sources) + " -> " + std::to_string(c.targets) + " acmod " +
                     std::to_string(c.acmod));
        Converter* converter = converters().getChannelConverters()[i].get();
        EXPECT_EQ(converter->getSourceChannelCount(), c.sources);
        EXPECT_EQ(converter->getTargetChannelCount(), c.targets);
        EXPECT_EQ(converter->getAcmod(), c.acmod);
        EXPECT_EQ(convertFrame(converter, in(c.sources)), c.expected);
    }
}

TEST(ChannelConverterTest, ThreeToStereoAttenuatesTheCentre) {
    tessel::P<Converter> converter = converters().findChannelConverter(3, 2, -1);
    EXPECT_EQ(convertFrame(converter, {1000, 0, 0})[0], 1000);
    EXPECT_EQ(convertFrame(converter, {0, 0, 1000})[0], 707);
}

TEST(ChannelConverterTest, TheChoiceFallsBackToTheGeneralConverter) {
    // The converter's number in the table, counted from 1.
    auto number = [](int from, int to, int acmod) {
        tessel::P<Converter> chosen = converters().findChannelConverter(from, to, acmod);
        const auto& all = converters().getChannelConverters();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == chosen)
                return int(i) + 1;
        return 0;
    };
    EXPECT_EQ(number(4, 6, 5), 18);
    for (int acmod : {-1, 6, 7})
        EXPECT_EQ(number(4, 6, acmod), 17) << acmod;
    EXPECT_EQ(number(3, 2, 4), 10);
    EXPECT_EQ(number(3, 6, 4), 12);
    EXPECT_EQ(number(3, 6, -1), 13);
    for (auto [from, to] : {std::pair{1, 4}, {4, 1}, {5, 1}, {7, 2}, {8, 8}})
        EXPECT_EQ(number(from, to, -1), 0) << from << " -> " << to;
}

TEST(ChannelConverterTest, ManyFramesAdvanceBothSides) {
    // Mono to six over several frames: only position 2 carries the signal.
    tessel::P<CSampleRateConverter> converter = tessel::make<CSampleRateConverter>(8000, 1, 2, 8000, 6, 2, nullptr, false);
    std::vector<int16_t> mono = sine(8000, 1, 4000, 440.0);
    std::vector<int16_t> all;
    for (int i = 0; i < 3; ++i) {
        tessel::P<kmx2::audio::IAudioChunk> chunk = converter->convert(mono.data(), int32_t(mono.size() * 2), -1);
        const int16_t* samples = reinterpret_cast<const int16_t*>(chunk->getData());
        all.insert(all.end(), samples, samples + chunk->getSize() / 2);
    }
    ASSERT_GT(all.size(), 6u * 8000u);
    bool centreSounds = false;
    for (size_t f = 0; f < all.size() / 6; ++f) {
        for (int c : {0, 1, 3, 4, 5})
            ASSERT_EQ(all[f * 6 + size_t(c)], 0) << "frame " << f << " channel " << c;
        centreSounds = centreSounds || all[f * 6 + 2] != 0;
    }
    EXPECT_TRUE(centreSounds);

    // Eight to stereo ignores positions 6 and 7.
    tessel::P<CSampleRateConverter> eight = tessel::make<CSampleRateConverter>(8000, 8, 2, 8000, 2, 2, nullptr, false);
    std::vector<int16_t> frames(8 * 100, 0);
    for (size_t f = 0; f < 100; ++f)
        frames[f * 8 + 6] = frames[f * 8 + 7] = 20000;
    tessel::P<kmx2::audio::IAudioChunk> chunk = eight->convert(frames.data(), int32_t(frames.size() * 2), -1);
    const int16_t* samples = reinterpret_cast<const int16_t*>(chunk->getData());
    for (int32_t i = 0; i < chunk->getSize() / 2; ++i)
        ASSERT_EQ(samples[i], 0);
}

namespace {

// Every sample of a chunk that a converter with equal rates made from `bytes`; the filter's
// delay holds back a few frames, so the first call's output is compared where it overlaps.
std::vector<int16_t> samplesOf(kmx2::audio::IAudioChunk* chunk) {
    const int16_t* data = reinterpret_cast<const int16_t*>(chunk->getData());
    return std::vector<int16_t>(data, data + chunk->getSize() / 2);
}

} // namespace

TEST(SampleRateConverterTest, SamplesWidenAndNarrowToSixteenAndEightBits) {
    // Equal rates pass samples through unchanged, so widening shows in the output.
    struct Case {
        int32_t width;
        std::vector<uint8_t> in;
        std::vector<int16_t> out;
    };
    const Case cases[] = {
        {1, {0x80, 0x00, 0xFF}, {0, -32768, 32512}},
        {2, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {3, {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
        {4, {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        tessel::P<CSampleRateConverter> converter =
            tessel::make<CSampleRateConverter>(8000, 1, c.width, 8000, 1, 2, nullptr, false);
        std::vector<int16_t> all;
        // The filter may hold samples back; a second block of silence pushes them out.
        for (int i = 0; i < 2; ++i) {
            std::vector<uint8_t> block = i == 0 ? c.in : std::vector<uint8_t>(c.in.size() * 100, 0);
            if (i == 1 && c.width == 1)
                std::fill(block.begin(), block.end(), 0x80);
            std::vector<int16_t> out = samplesOf(converter->convert(block.data(), int32_t(block.size()), -1));
            all.insert(all.end(), out.begin(), out.end());
        }
        ASSERT_GE(all.size(), c.out.size());
        EXPECT_EQ(std::vector<int16_t>(all.begin(), all.begin() + long(c.out.size())), c.out);
    }

    // 8-bit output: -32768, 0 and 32767 become 0, 127 and 254.
    tessel::P<CSampleRateConverter> narrow = tessel::make<CSampleRateConverter>(8000, 1, 2, 8000, 1, 1, nullptr, false);
    std::vector<int16_t> in = {-32768, 0, 32767};
    in.resize(300, 0);
    tessel::P<kmx2::audio::IAudioChunk> chunk = narrow->convert(in.data(), int32_t(in.size() * 2), -1);
    ASSERT_GE(chunk->getSize(), 3);
    EXPECT_EQ(chunk->getData()[0], 0);
    EXPECT_EQ(chunk->getData()[1], 127);
    EXPECT_EQ(chunk->getData()[2], 254);
}

TEST(SampleRateConverterTest, FailuresAreCheckedInOrderAndChangeNothing) {
    auto message = [](CSampleRateConverter& converter, const void* data, int32_t size) {
        try {
            converter.convert(data, size, -1);
        } catch (const tessel::CError& error) {
            EXPECT_EQ(utf8(error.getName()), "Error");
            return utf8(error.getMessage());
        }
        return std::string("no error");
    };
    const int16_t data[8] = {};
    tessel::P<CSampleRateConverter> none = tessel::make<CSampleRateConverter>(44100, 0, 0, 44100, 2, 2, nullptr, false);
    EXPECT_EQ(message(*none, data, 16), "CSampleRateConverter: source channel count should not be zero");
    tessel::P<CSampleRateConverter> noWidth =
        tessel::make<CSampleRateConverter>(44100, 2, 0, 44100, 2, 2, nullptr, false);
    EXPECT_EQ(message(*noWidth, data, 16), "CSampleRateConverter: source sample size should not be zero");
    tessel::P<CSampleRateConverter> wide = tessel::make<CSampleRateConverter>(44100, 2, 5, 44100, 2, 2, nullptr, false);
    EXPECT_EQ(message(*wide, data, 16),
              "CSampleRateConverter: could not convert samples to short SrcBytesPerSample 5");
    tessel::P<CSampleRateConverter> seven = tessel::make<CSampleRateConverter>(44100, 7, 2, 44100, 2, 2, nullptr, false);
    EXPECT_EQ(message(*seven, data, 14), "CSampleRateConverter: no suitable ChannelConversion found for 7 -> 2");
    tessel::P<CSampleRateConverter> noRate = tessel::make<CSampleRateConverter>(44100, 2, 2, 0, 2, 2, nullptr, false);
    EXPECT_NE(message(*noRate, data, 16).find("resampler"), std::string::npos);
}

TEST(SampleRateConverterTest, NullInputConvertsOneSecondOfZeroBytes) {
    tessel::P<CSampleRateConverter> converter = tessel::make<CSampleRateConverter>(8000, 1, 1, 8000, 1, 2, nullptr, false);
    tessel::P<kmx2::audio::IAudioChunk> chunk = converter->convert(nullptr, 0, -1);
    // Zero bytes of 8-bit audio are full negative scale, not silence.
    const std::vector<int16_t> samples = samplesOf(chunk);
    ASSERT_GT(samples.size(), 7900u);
    EXPECT_LE(samples.size(), 8000u);
    EXPECT_EQ(samples[samples.size() / 2], -32768);
}

TEST(SampleRateConverterTest, TimeStampsContinueAcrossCallsAndFromTheStartTime) {
    tessel::P<CSampleRateConverter> converter =
        tessel::make<CSampleRateConverter>(44100, 2, 2, 48000, 2, 2, nullptr, false);
    const std::vector<int16_t> block = sine(44100, 2, 4410, 440.0);
    int64_t delivered = 0;
    for (int i = 0; i < 5; ++i) {
        tessel::P<kmx2::audio::IAudioChunk> chunk = converter->convert(block.data(), int32_t(block.size() * 2), -1);
        EXPECT_DOUBLE_EQ(chunk->getTime(), double(delivered) / 48000.0);
        delivered += chunk->getSize() / 4;
    }
    // Five tenths of a second at 48 kHz, less what the filter still holds.
    EXPECT_NEAR(double(delivered), 24000.0, 64.0);
    converter->setStartTime(10.0);
    tessel::P<kmx2::audio::IAudioChunk> first = converter->convert(block.data(), int32_t(block.size() * 2), -1);
    EXPECT_DOUBLE_EQ(first->getTime(), 10.0);
    tessel::P<kmx2::audio::IAudioChunk> second = converter->convert(block.data(), int32_t(block.size() * 2), -1);
    EXPECT_DOUBLE_EQ(second->getTime(), 10.0 + double(first->getSize() / 4) / 48000.0);
}

TEST(SampleRateConverterTest, OneCallHandsOutAtMostTheCapAndCarriesTheRestOver) {
    tessel::P<CSampleRateConverter> converter = tessel::make<CSampleRateConverter>(8000, 1, 2, 48000, 1, 2, nullptr, false);
    // Three seconds at 8 kHz become 144,000 frames at 48 kHz: more than one call may give.
    const std::vector<int16_t> block = sine(8000, 1, 24000, 300.0);
    tessel::P<kmx2::audio::IAudioChunk> first = converter->convert(block.data(), int32_t(block.size() * 2), -1);
    EXPECT_EQ(first->getSize() / 2, CSampleRateConverter::kMaxOutputFrames);
    const std::vector<int16_t> tiny = sine(8000, 1, 8, 300.0, 12000.0, 24000);
    tessel::P<kmx2::audio::IAudioChunk> second = converter->convert(tiny.data(), int32_t(tiny.size() * 2), -1);
    EXPECT_NEAR(double(second->getSize() / 2), 144048.0 - 96000.0, 64.0);
    EXPECT_DOUBLE_EQ(second->getTime(), 96000.0 / 48000.0);
    // The signal goes on where it left off: same frequency on both sides of the cut.
    std::vector<int16_t> joined = samplesOf(first);
    std::vector<int16_t> rest = samplesOf(second);
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_NEAR(measuredFrequency(joined.data(), joined.size(), 48000), 300.0, 0.5);
    for (size_t i = 95990; i < 96010; ++i)
        EXPECT_LT(std::abs(joined[i] - joined[i - 1]), 12000.0 * 2 * M_PI * 300 / 48000 + 50) << i;
}

TEST(SampleRateConverterTest, PlanarOutputKeepsTheChannelsApart) {
    tessel::P<CSampleRateConverter> converter = tessel::make<CSampleRateConverter>(8000, 1, 2, 8000, 2, 2, nullptr, true);
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(i * 10);
    std::vector<int16_t> out = samplesOf(converter->convert(ramp.data(), int32_t(ramp.size() * 2), -1));
    ASSERT_EQ(out.size() % 2, 0u);
    const size_t n = out.size() / 2;
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + long(n)),
              std::vector<int16_t>(out.begin() + long(n), out.end()));
}

TEST(SampleRateConverterTest, ResamplingMatchesSoxInLengthAndFrequency) {
    if (!haveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    CScratch scratch;
    const std::string source = scratch.file("in.raw").string(), reference = scratch.file("ref.raw").string();
    ASSERT_TRUE(runTool({"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", source,
                         "synth", "2", "sine", "1000", "vol", "0.5"}));
    ASSERT_TRUE(runTool({"sox", "-r", "44100", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", source, "-t",
                         "raw", reference, "rate", "22050"}));
    std::vector<uint8_t> in = readBytes(source);
    std::vector<uint8_t> expected = readBytes(reference);
    tessel::P<CSampleRateConverter> converter = tessel::make<CSampleRateConverter>(44100, 1, 2, 22050, 1, 2, nullptr, false);
    std::vector<int16_t> ours;
    for (size_t at = 0; at < in.size(); at += 8820) {
        const size_t size = std::min<size_t>(8820, in.size() - at);
        std::vector<int16_t> part = samplesOf(converter->convert(in.data() + at, int32_t(size), -1));
        ours.insert(ours.end(), part.begin(), part.end());
    }
    const size_t soxFrames = expected.size() / 2;
    EXPECT_NEAR(double(ours.size()), double(soxFrames), 16.0);
    EXPECT_NEAR(measuredFrequency(ours.data(), ours.size(), 22050),
                measuredFrequency(reinterpret_cast<const int16_t*>(expected.data()), soxFrames, 22050), 0.5);
    EXPECT_NEAR(measuredFrequency(ours.data(), ours.size(), 22050), 1000.0, 0.5);
}
