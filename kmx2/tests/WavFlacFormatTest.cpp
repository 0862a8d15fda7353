#include "kmx2/common/CKMXError.h"
#include "kmx2/flac/CFLACFormat.h"
#include "kmx2/wav/CWAVFormat.h"
#include "testSupport.h"
#include "writerSupport.h"

#include <gtest/gtest.h>

using namespace kmx2test;
using kmx2::audio::CKMXContextAudio;
using kmx2::audio::IKMXContextAudio;
using kmx2::common::CKMXError;
using kmx2::flac::CFLACFormat;
using kmx2::wav::CWAVFormat;

namespace {

template <class Writer>
tessel::P<Writer> makeWriter(IKMXContextAudio* context, const char16_t* plugin, const fs::path& file, int32_t rate,
                             int32_t channels, int32_t bytes = 2) {
    return tessel::make<Writer>(context, plugin, text(CScratch::uri(file)), rate, channels, bytes);
}

std::string thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const CKMXError& error) {
        EXPECT_EQ(utf8(error.getName()), "CKMXError");
        return utf8(error.getMessage());
    }
    return "nothing thrown";
}

} // namespace

TEST(WavFormatTest, TheHeaderIsCanonicalAndItsSizesArePatchedOnce) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    const fs::path file = scratch.file("tone.wav");
    tessel::P<CWAVFormat> writer = makeWriter<CWAVFormat>(context, u"kmx2_wav", file, 44100, 2);
    EXPECT_EQ(writer->getEstimatedSizeBytes(1.5), 265624);
    EXPECT_EQ(writer->getEstimatedSizeBytes(59.9), 10567384);
    EXPECT_TRUE(writer->isLicenceFree());
    EXPECT_EQ(thrownBy([&] { writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))); }),
              "CWAVFormat: writeAudioChunk failed (format not open)");
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    // 10 s of stereo in blocks of a tenth of a second.
    std::vector<int16_t> all;
    for (int i = 0; i < 100; ++i) {
        std::vector<int16_t> block = sine(44100, 2, 4410, 440.0, 12000.0, int64_t(i) * 4410);
        writer->writeAudioChunk(chunkOf(block));
        all.insert(all.end(), block.begin(), block.end());
    }
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 1764044u);
    const uint8_t golden[44] = {'R', 'I', 'F', 'F', 0xC4, 0xEA, 0x1A, 0x00, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16,  0,   0,   0,   1,    0,    2,    0,    0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,
                                4,   0,   16,  0,   'd',  'a',  't',  'a',  0xA0, 0xEA, 0x1A, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44), std::vector<uint8_t>(golden, golden + 44));
    EXPECT_EQ(le32(bytes, 40), 1764000u);
    EXPECT_EQ(le32(bytes, 4), 1764036u);
    EXPECT_EQ(std::memcmp(bytes.data() + 44, all.data(), all.size() * 2), 0);

    // A second close patches nothing: the file stays as it is.
    writer->close();
    EXPECT_EQ(readBytes(file), bytes);

    if (haveTool("sox")) {
        const fs::path info = scratch.file("info.txt");
        ASSERT_TRUE(runTool({"sox", "--i", file.string()}, info.string()));
        const std::string text = readText(info);
        EXPECT_NE(text.find("Channels       : 2"), std::string::npos) << text;
        EXPECT_NE(text.find("Sample Rate    : 44100"), std::string::npos) << text;
        EXPECT_NE(text.find("441000 samples"), std::string::npos) << text;
        const fs::path raw = scratch.file("back.raw");
        ASSERT_TRUE(runTool({"sox", file.string(), "-t", "raw", raw.string()}));
        EXPECT_EQ(readBytes(raw), std::vector<uint8_t>(bytes.begin() + 44, bytes.end()));
    }
}

TEST(WavFormatTest, AnEmptyFileAndAnEightBitMonoHeader) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<CWAVFormat> empty = makeWriter<CWAVFormat>(context, u"kmx2_wav", scratch.file("empty.wav"), 44100, 2);
    empty->open();
    empty->close();
    std::vector<uint8_t> bytes = readBytes(scratch.file("empty.wav"));
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(le32(bytes, 40), 0u);
    EXPECT_EQ(le32(bytes, 4), 36u);

    tessel::P<CWAVFormat> small = makeWriter<CWAVFormat>(context, u"kmx2_wav", scratch.file("small.wav"), 8000, 1, 1);
    small->open();
    small->close();
    bytes = readBytes(scratch.file("small.wav"));
    EXPECT_EQ(le16(bytes, 32), 1u);
    EXPECT_EQ(le32(bytes, 28), 8000u);
    EXPECT_EQ(le16(bytes, 34), 8u);

    // An output that cannot be made leaves the writer closed, with the reason logged.
    tessel::P<CWAVFormat> lost =
        makeWriter<CWAVFormat>(context, u"kmx2_wav", scratch.file("missing/x.wav"), 44100, 2);
    lost->open();
    EXPECT_FALSE(lost->isOpened());
    EXPECT_NE(utf8(context->getLogManager()->getLogText()).find("CWAVFormat: Exception '"), std::string::npos);
}

TEST(FlacFormatTest, EstimatesFollowTheRateTable) {
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        int32_t rate, channels;
        double seconds;
        int64_t bytes;
    };
    for (const Case& c : {Case{44100, 2, 10.0, 981250}, Case{44100, 2, 10.9, 981250}, Case{22050, 1, 1.0, 28750},
                          Case{96000, 2, 1.0, 100000}, Case{96000, 1, 2.5, 200000}, Case{48000, 6, 1.0, 101875}}) {
        tessel::P<CFLACFormat> writer =
            tessel::make<CFLACFormat>(context.get(), u"kmx2_flac", u"file:///tmp/x.flac", c.rate, c.channels, 2);
        EXPECT_EQ(writer->getEstimatedSizeBytes(c.seconds), c.bytes) << c.rate << "/" << c.channels;
    }
}

TEST(FlacFormatTest, TheFileDecodesBitExactWithTheStandardTool) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    const fs::path file = scratch.file("tone.flac");
    tessel::P<CFLACFormat> writer = makeWriter<CFLACFormat>(context, u"kmx2_flac", file, 44100, 2);
    EXPECT_EQ(thrownBy([&] { writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))); }),
              "error during FLAC encoding");
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    std::vector<int16_t> all;
    for (int i = 0; i < 20; ++i) {
        std::vector<int16_t> block = sine(44100, 2, 4410, 440.0, 12000.0, int64_t(i) * 4410);
        all.insert(all.end(), block.begin(), block.end());
        std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(block.data()),
                                   reinterpret_cast<uint8_t*>(block.data()) + block.size() * 2);
        // Three stray bytes after the last whole frame are ignored.
        bytes.insert(bytes.end(), {1, 2, 3});
        writer->writeAudioChunk(chunkOf(bytes.data(), bytes.size()));
    }
    writer->close();
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 42u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fLaC");
    if (!haveTool("flac"))
        GTEST_SKIP() << "flac is not installed";
    EXPECT_TRUE(runTool({"flac", "-t", "-s", file.string()}));
    const fs::path raw = scratch.file("back.raw");
    ASSERT_TRUE(runTool({"flac", "-d", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "-o",
                         raw.string(), file.string()}));
    std::vector<uint8_t> decoded = readBytes(raw);
    ASSERT_EQ(decoded.size(), all.size() * 2);
    EXPECT_EQ(std::memcmp(decoded.data(), all.data(), decoded.size()), 0);
}

TEST(FlacFormatTest, AChunkOf4099BytesFeeds1024Frames) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    const fs::path file = scratch.file("short.flac");
    tessel::P<CFLACFormat> writer = makeWriter<CFLACFormat>(context, u"kmx2_flac", file, 44100, 2);
    writer->open();
    std::vector<uint8_t> bytes(4099, 0x11);
    writer->writeAudioChunk(chunkOf(bytes.data(), bytes.size()));
    writer->close();
    if (!haveTool("metaflac"))
        GTEST_SKIP() << "metaflac is not installed";
    const fs::path out = scratch.file("samples.txt");
    ASSERT_TRUE(runTool({"metaflac", "--show-total-samples", file.string()}, out.string()));
    EXPECT_EQ(readText(out), "1024\n");
}
