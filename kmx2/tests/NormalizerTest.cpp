#include "kmx2/audionormalizer/CNormalizerTool.h"
#include "kmx2/audiotoolshandler/CAudioToolsHandler.h"
#include "kmx2/common/CKMXError.h"
#include "testSupport.h"
#include "writerSupport.h"

#include <gtest/gtest.h>

using namespace kmx2test;
using audionormalizer::CNormalizerTool;
using audiotoolshandler::CAudioToolsHandler;

namespace {

std::vector<int16_t> applied(std::vector<int16_t> samples, double gain) {
    EXPECT_TRUE(CNormalizerTool::applyGain(samples.data(), unsigned(samples.size() * 2), gain, 2));
    return samples;
}

// The integrated loudness ffmpeg measures for a file after `filters`, or NaN.
double ffmpegLoudness(const fs::path& file, const std::string& filters, const fs::path& log) {
    if (!runTool({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-af", filters + "ebur128", "-f", "null",
                  "-"},
                 log.string()))
        return NAN;
    const std::string text = readText(log);
    const size_t summary = text.find("Integrated loudness:");
    const size_t at = text.find("I:", summary);
    if (summary == std::string::npos || at == std::string::npos)
        return NAN;
    return std::stod(text.substr(at + 2));
}

struct LibraryNameScope {
    explicit LibraryNameScope(const char16_t* name) { CAudioToolsHandler::setLibraryFileName(name); }
    ~LibraryNameScope() { CAudioToolsHandler::setLibraryFileName(tessel::String()); }
};

} // namespace

TEST(NormalizerTest, TheGainIsAppliedWithASoftLimiter) {
    EXPECT_EQ(applied({10000, -10000, 0}, 0.5), (std::vector<int16_t>{5000, -5000, 0}));
    EXPECT_EQ(applied({16384, 32767, -32768}, 2.0), (std::vector<int16_t>{23674, 32111, -32111}));
    // Samples pass through single precision and are truncated, so unity gain may take one step off.
    EXPECT_EQ(applied({1000, -32768}, 1.0), (std::vector<int16_t>{999, -32767}));
    // Every gain keeps the result inside the sample's range.
    for (double gain : {1.5, 3.0, 10.0, 100.0})
        for (int16_t sample : applied({32767, -32768, 20000, -20000, 5000}, gain))
            EXPECT_LT(std::abs(int(sample)), 32767) << gain;

    // Three bytes of 16-bit samples: the odd byte stays.
    uint8_t odd[3] = {0x10, 0x27, 0x55};
    EXPECT_TRUE(CNormalizerTool::applyGain(odd, 3, 0.5, 2));
    EXPECT_EQ(odd[0] | odd[1] << 8, 5000);
    EXPECT_EQ(odd[2], 0x55);

    int8_t eight[2] = {64, -128};
    EXPECT_TRUE(CNormalizerTool::applyGain(eight, 2, 0.5, 1));
    EXPECT_EQ(eight[0], 32);
    EXPECT_EQ(eight[1], -64);

    int16_t keep[2] = {1, 2};
    EXPECT_FALSE(CNormalizerTool::applyGain(keep, 4, -0.5, 2));
    EXPECT_FALSE(CNormalizerTool::applyGain(keep, 0, 0.5, 2));
    EXPECT_FALSE(CNormalizerTool::applyGain(nullptr, 4, 0.5, 2));
    EXPECT_FALSE(CNormalizerTool::applyGain(keep, 4, 0.5, 3));
}

TEST(NormalizerTest, ApplyNeedsAGainFromAnalysisOrTheCaller) {
    tessel::P<CNormalizerTool> idle = tessel::make<CNormalizerTool>(89.0);
    int16_t block[2] = {10000, -10000};
    EXPECT_FALSE(idle->apply(block, 4, -1.0));
    EXPECT_EQ(block[0], 10000);
    EXPECT_DOUBLE_EQ(idle->finishAnalysis(nullptr), -1.0);

    tessel::P<CNormalizerTool> tool = tessel::make<CNormalizerTool>(89.0);
    ASSERT_TRUE(tool->init(2, 44100, 2, nullptr));
    EXPECT_FALSE(tool->analyse(nullptr, 4));
    EXPECT_FALSE(tool->analyse(block, 0));
    EXPECT_TRUE(tool->apply(block, 4, 1.5));
    EXPECT_EQ(block[0], 13010);
}

TEST(NormalizerTest, WithoutTheAudioToolsInitFails) {
    LibraryNameScope scope(u"no-such-audiotools.so");
    tessel::P<CNormalizerTool> tool = tessel::make<CNormalizerTool>(89.0);
    EXPECT_FALSE(tool->init(2, 44100, 2, nullptr));
    int16_t block[2] = {1000, 1000};
    EXPECT_FALSE(tool->analyse(block, 4));
    EXPECT_FALSE(tool->apply(block, 4, -1.0));
    tessel::P<CAudioToolsHandler> handler = tessel::make<CAudioToolsHandler>();
    EXPECT_FALSE(handler->isLoaded());
    EXPECT_THROW(handler->convertDeltaDBValue(0.0), kmx2::common::CKMXError);
    EXPECT_THROW(handler->createEqualizer(), kmx2::common::CKMXError);
    // A name that would lead out of the program's folder loads nothing.
    CAudioToolsHandler::setLibraryFileName(u"../bin/audiotools.so");
    EXPECT_FALSE(tessel::make<CAudioToolsHandler>()->isLoaded());
}

TEST(NormalizerTest, TheHandlerReachesTheLibrarysExports) {
    tessel::P<CAudioToolsHandler> handler = tessel::make<CAudioToolsHandler>();
    ASSERT_TRUE(handler->isLoaded());
    EXPECT_DOUBLE_EQ(handler->convertDeltaDBValue(0.0), 32767.0);
    EXPECT_NEAR(handler->convertDeltaDBValue(-20.0), 3276.7, 1e-6);
    audiotools::IEqualizer* equalizer = handler->createEqualizer();
    ASSERT_NE(equalizer, nullptr);
    EXPECT_EQ(equalizer->init(2, 2, 44100), 0);
    equalizer->selectPreset(0);
    std::vector<int16_t> samples = sine(44100, 2, 1000, 440.0);
    const std::vector<int16_t> original = samples;
    equalizer->process(samples.data(), int(samples.size() * 2));
    EXPECT_EQ(samples, original);
    equalizer->release(1);
}

TEST(NormalizerTest, TwoPassesBringA48kHzMonoToneToTheTargetLevel) {
    CScratch scratch;
    // A -20 dBFS tone, 48 kHz mono: measured as 44.1 kHz stereo, applied in its own format.
    const std::vector<int16_t> tone = sine(48000, 1, 48000 * 6, 1000.0, 32767.0 * 0.1);
    tessel::P<CNormalizerTool> tool = tessel::make<CNormalizerTool>(89.0);
    ASSERT_TRUE(tool->init(1, 48000, 2, nullptr));
    for (size_t at = 0; at < tone.size(); at += 4800)
        ASSERT_TRUE(tool->analyse(tone.data() + at, 4800 * 2));
    double level = 0.0;
    const double gain = tool->finishAnalysis(&level);
    // -20 dBFS of a 1 kHz sine in both channels is about -20 LUFS, 87 on the tools' scale.
    EXPECT_NEAR(level, 87.0, 0.5);
    EXPECT_NEAR(gain, std::pow(10.0, (89.0 - level) / 20.0), 1e-9);

    std::vector<int16_t> louder = tone;
    for (size_t at = 0; at < louder.size(); at += 4800)
        ASSERT_TRUE(tool->apply(louder.data() + at, 4800 * 2, -1.0));
    const int16_t peak = *std::max_element(tone.begin(), tone.end());
    EXPECT_EQ(*std::max_element(louder.begin(), louder.end()), applied({peak}, gain)[0]);

    // The second measurement of the changed audio is at the target.
    tessel::P<CNormalizerTool> check = tessel::make<CNormalizerTool>(89.0);
    ASSERT_TRUE(check->init(1, 48000, 2, nullptr));
    for (size_t at = 0; at < louder.size(); at += 4800)
        check->analyse(louder.data() + at, 4800 * 2);
    double after = 0.0;
    check->finishAnalysis(&after);
    EXPECT_NEAR(after, 89.0, 0.3);

    if (!haveTool("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path file = scratch.file("tone.raw");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(tone.data()), long(tone.size() * 2));
    const fs::path wav = scratch.file("tone.wav");
    ASSERT_TRUE(runTool({"ffmpeg", "-v", "error", "-f", "s16le", "-ar", "48000", "-ac", "1", "-i", file.string(),
                         wav.string()}));
    const double reference = ffmpegLoudness(wav, "aresample=44100,pan=stereo|c0=c0|c1=c0,", scratch.file("log.txt"));
    ASSERT_FALSE(std::isnan(reference));
    EXPECT_NEAR(level, reference + 107.0, 0.2);
}
