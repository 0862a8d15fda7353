// The plug-in loaded by the handler from the program's folder, reading files made by sox
// and ffmpeg and compared with what ffmpeg itself decodes.
#include "kmx2/audio/CKMXContextAudio.h"
#include "kmx2/common/CPluginHandler.h"
#include "kmx2/common/CSampleReader.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kmx2::audio;
using namespace kmx2::common;
using tessel::P;
using tessel::String;

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string utf8(const String& text) {
    String bytes = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

// Runs a program, its standard output going to a file when one is named; true on exit 0.
bool run(const std::vector<std::string>& arguments, const std::string& output = "") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Decoded {
    std::vector<uint8_t> bytes;
    std::vector<double> times;
    std::vector<int32_t> sizes;
};

class FFmpegSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/kmx2-ffmpeg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_folder = pattern;
        const std::string d = s_folder.string() + "/";
        s_tools = run({"sox", "--version"}, "/dev/null") && run({"ffmpeg", "-version"}, "/dev/null");
        if (!s_tools)
            return;
        // Two different tones left and right, so swapped channels would show.
        ASSERT_TRUE(run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", d + "tone.wav", "synth", "2", "sine", "440",
                         "sine", "660"}));
        ASSERT_TRUE(run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", d + "tone.flac", "synth", "2", "sine",
                         "440", "sine", "660"}));
        ASSERT_TRUE(run({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", d + "mono22k.wav", "synth", "2", "sine",
                         "300"}));
        ASSERT_TRUE(run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2:sample_rate=44100",
                         "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k", d + "tone.mp3"}));
        ASSERT_TRUE(run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2:sample_rate=44100",
                         "-ac", "2", "-c:a", "libvorbis", d + "tone.ogg"}));
        std::ofstream(d + "not-audio.mp3") << "this is plain text, not audio\n";
    }
    static void TearDownTestSuite() {
        if (!s_folder.empty())
            fs::remove_all(s_folder);
    }
    void SetUp() override {
        if (!s_tools)
            GTEST_SKIP() << "sox or ffmpeg is not installed";
        m_context = CKMXContextAudio::create();
        m_context->addPluginName(u"kmx2_ffmpeg");
        m_handler = CPluginHandler::create(m_context, false, nullptr);
        ASSERT_EQ(m_handler->getPluginCount(), 1);
    }

    static P<tessel::IURI> uriOf(const std::string& name) {
        const std::string text = "file://" + (s_folder / name).string();
        return tessel::make<tessel::CURI>(tessel::fromUTF8(text.data(), int32_t(text.size())));
    }
    // What ffmpeg decodes the file to, as 16-bit stereo at 44.1 kHz.
    static std::vector<uint8_t> reference(const std::string& name) {
        const fs::path raw = s_folder / (name + ".raw");
        EXPECT_TRUE(run({"ffmpeg", "-v", "error", "-i", (s_folder / name).string(), "-f", "s16le", "-ac", "2", "-ar",
                         "44100", "-"},
                        raw.string()));
        return readFile(raw);
    }
    Decoded decode(IAudioSource* source, int32_t frames) {
        Decoded decoded;
        P<CSampleReader> reader = tessel::make<CSampleReader>(m_context.get(), source);
        while (reader->hasMore()) {
            P<IAudioChunk> chunk = reader->readChunk(frames);
            if (!chunk)
                break;
            decoded.times.push_back(chunk->getTime());
            decoded.sizes.push_back(chunk->getSize());
            decoded.bytes.insert(decoded.bytes.end(), chunk->getData(), chunk->getData() + chunk->getSize());
        }
        return decoded;
    }

    static fs::path s_folder;
    static bool s_tools;
    P<IKMXContextAudio> m_context;
    P<IPluginHandler> m_handler;
};

fs::path FFmpegSourceTest::s_folder;
bool FFmpegSourceTest::s_tools = false;

// The largest difference of two 16-bit sample streams; -1 when their lengths differ.
int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return -1;
    int worst = 0;
    const auto* x = reinterpret_cast<const int16_t*>(a.data());
    const auto* y = reinterpret_cast<const int16_t*>(b.data());
    for (size_t i = 0; i < a.size() / 2; ++i)
        worst = std::max(worst, std::abs(int(x[i]) - int(y[i])));
    return worst;
}

} // namespace

TEST_F(FFmpegSourceTest, FilesDecodeAsFFmpegDecodesThemInChunksWithContinuousTimes) {
    struct Case {
        const char* file;
        int tolerance;
    } cases[] = {{"tone.wav", 0}, {"tone.flac", 0}, {"tone.mp3", 1}, {"tone.ogg", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> expected = reference(c.file);
        ASSERT_GT(expected.size(), 300000u);
        P<IAudioSource> source = m_handler->openAudioSource(uriOf(c.file), 44100, 2, 2, true);
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->isOpened());
        EXPECT_EQ(utf8(source->getPluginName()), "kmx2_ffmpeg");
        EXPECT_EQ(source->getSampleRate(), 44100);
        EXPECT_EQ(source->getChannelCount(), 2);
        EXPECT_EQ(source->getBytesPerSample(), 2);
        EXPECT_EQ(source->getChannelConfiguration(), 3);
        EXPECT_NEAR(source->getDuration(), 2.0, 0.1);
        const Decoded decoded = decode(source, 4410);
        const int difference = maxDifference(decoded.bytes, expected);
        EXPECT_GE(difference, 0) << "lengths " << decoded.bytes.size() << " and " << expected.size();
        EXPECT_LE(difference, c.tolerance);
        ASSERT_FALSE(decoded.sizes.empty());
        for (size_t i = 0; i < decoded.sizes.size(); ++i) {
            EXPECT_DOUBLE_EQ(decoded.times[i], double(i) * 0.1);
            if (i + 1 < decoded.sizes.size()) {
                EXPECT_EQ(decoded.sizes[i], 17640);
            }
        }
        EXPECT_TRUE(source->isEOF());
        // The preferred plug-in is remembered for the next request.
        EXPECT_EQ(utf8(m_context->getPreferredPlugin(2, uriOf(c.file))), "kmx2_ffmpeg");
    }
}

TEST_F(FFmpegSourceTest, OtherRatesChannelsAndWidthsAreConverted) {
    // Mono at 22.05 kHz delivered as stereo at 44.1 kHz.
    P<IAudioSource> source = m_handler->openAudioSource(uriOf("mono22k.wav"), 44100, 2, 2, true);
    ASSERT_TRUE(source);
    const Decoded stereo = decode(source, 44100);
    const double frames = double(stereo.bytes.size()) / 4;
    EXPECT_NEAR(frames, 88200, 64);
    const auto* samples = reinterpret_cast<const int16_t*>(stereo.bytes.data());
    for (size_t i = 0; i < stereo.bytes.size() / 4; i += 997)
        EXPECT_EQ(samples[2 * i], samples[2 * i + 1]);

    // The 16-bit file at other sample widths: the same samples, widened or narrowed.
    const std::vector<uint8_t> wide16 = reference("tone.wav");
    const auto* base = reinterpret_cast<const int16_t*>(wide16.data());
    const size_t count = wide16.size() / 2;
    for (int32_t width : {1, 3, 4}) {
        SCOPED_TRACE(width);
        P<IAudioSource> other = m_handler->openAudioSource(uriOf("tone.wav"), 44100, 2, width, true);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->getBytesPerSample(), width);
        const Decoded decoded = decode(other, 1000);
        ASSERT_EQ(decoded.bytes.size(), count * size_t(width));
        for (size_t i = 0; i < count; i += 101) {
            const uint8_t* at = decoded.bytes.data() + i * size_t(width);
            if (width == 1) {
                EXPECT_NEAR(int(at[0]) - 128, base[i] >> 8, 1);
            } else {
                const int32_t top = int16_t(at[width - 1] << 8 | at[width - 2]);
                EXPECT_EQ(top, base[i]);
            }
        }
    }
}

TEST_F(FFmpegSourceTest, SkippingGoesToTheTimeAndTimesGoOnFromThere) {
    const std::vector<uint8_t> expected = reference("tone.wav");
    P<IAudioSource> source = m_handler->openAudioSource(uriOf("tone.wav"), 44100, 2, 2, true);
    ASSERT_TRUE(source);
    source->skipToTime(1.5);
    P<IAudioChunk> chunk = source->getNextAudioChunk();
    ASSERT_TRUE(chunk);
    EXPECT_DOUBLE_EQ(chunk->getTime(), 1.5);
    const size_t offset = size_t(1.5 * 44100) * 4;
    ASSERT_LE(offset + size_t(chunk->getSize()), expected.size());
    EXPECT_TRUE(std::equal(chunk->getData(), chunk->getData() + chunk->getSize(), expected.begin() + long(offset)));
    P<IAudioChunk> next = source->getNextAudioChunk();
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->getTime(), 1.5 + double(chunk->getSize() / 4) / 44100);
    while (source->getNextAudioChunk()) {
    }
    EXPECT_TRUE(source->isEOF());
    source->close();
    EXPECT_FALSE(source->isOpened());
    EXPECT_FALSE(source->getNextAudioChunk());
}

TEST_F(FFmpegSourceTest, WhatCannotBeDecodedGivesNoSource) {
    EXPECT_FALSE(m_handler->openAudioSource(uriOf("not-audio.mp3"), 44100, 2, 2, false));
    EXPECT_FALSE(m_handler->openAudioSource(uriOf("missing.mp3"), 44100, 2, 2, false));
    EXPECT_FALSE(m_handler->openAudioSource(tessel::make<tessel::CURI>(String(u"http://example.invalid/a.mp3")), 44100,
                                            2, 2, false));
    const std::string remote = "file://otherhost" + (s_folder / "tone.wav").string();
    EXPECT_FALSE(m_handler->openAudioSource(
        tessel::make<tessel::CURI>(tessel::fromUTF8(remote.data(), int32_t(remote.size()))), 44100, 2, 2, false));
    // An output format the plug-in refuses is logged as that plug-in's failure.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_handler->openAudioSource(uriOf("tone.wav"), 44100, 2, 5, false));
    testing::internal::GetCapturedStderr();
    const std::string log = utf8(m_context->getLogManager()->getLogText());
    EXPECT_NE(log.find("Opening failed: CKMXError - kmx2_ffmpeg: unsupported output format: 44100 Hz, 2 channels, 5 "
                       "bytes per sample"),
              std::string::npos);
    // Extensions for audio sources; none for formats.
    P<IPluginExtensions> extensions = m_handler->getExtensions(2);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < extensions->getCount(); ++i)
        listed.push_back(utf8(extensions->getExtension(i)));
    for (const char* wanted : {"mp3", "wav", "flac", "ogg"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), wanted), listed.end()) << wanted;
    EXPECT_EQ(m_handler->getExtensions(16)->getCount(), 0);
}
