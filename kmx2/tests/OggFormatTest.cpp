#include "kmx2/common/CKMXError.h"
#include "kmx2/opus/COpusFormat.h"
#include "kmx2/opus/COpusHeader.h"
#include "kmx2/vorbis/COGGFormat.h"
#include "testSupport.h"
#include "writerSupport.h"

#include <gtest/gtest.h>

#include <opus/opus.h>

using namespace kmx2test;
using kmx2::audio::CKMXContextAudio;
using kmx2::audio::IKMXContextAudio;
using kmx2::common::CKMXError;
using kmx2::opus::COpusFormat;
using kmx2::vorbis::COGGFormat;

// libvorbisenc 1.3.7 keeps one block of its set-up for more than two channels when the
// encoder is cleared; that leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_encode_setup_init\n";
}

namespace {

tessel::P<COGGFormat> vorbisWriter(IKMXContextAudio* context, const fs::path& file, int32_t rate, int32_t channels) {
    return tessel::make<COGGFormat>(context, u"kmx2_vorbis", text(CScratch::uri(file)), rate, channels, 2);
}

tessel::P<COpusFormat> opusWriter(IKMXContextAudio* context, const fs::path& file, int32_t rate, int32_t channels) {
    return tessel::make<COpusFormat>(context, u"kmx2_opus", text(CScratch::uri(file)), rate, channels, 2);
}

} // namespace

TEST(VorbisFormatTest, BitRatesAreScaledAndBoundsDropped) {
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        int32_t nominal, minimum, maximum;
        int32_t storedNominal, storedMinimum, storedMaximum;
        int64_t perSecond;
    };
    const Case cases[] = {
        {128, -1, -1, 128000, -1, -1, 16000},
        {160000, 160000, 0, 160000, -1, -1, 20000},
        {-1, -1, -1, -1000, -1, -1, -125},
        {192000, 128, 256, 192000, 128000, 256000, 24000},
    };
    for (const Case& c : cases) {
        tessel::P<COGGFormat> writer = vorbisWriter(context, "/tmp/none.ogg", 44100, 2);
        writer->setAudioBitRate(c.nominal, c.minimum, c.maximum);
        EXPECT_EQ(writer->getNominalBitRate(), c.storedNominal);
        EXPECT_EQ(writer->getMinimumBitRate(), c.storedMinimum);
        EXPECT_EQ(writer->getMaximumBitRate(), c.storedMaximum);
        EXPECT_EQ(writer->getEstimatedSizeBytes(2.9), c.perSecond * 2);
    }
    tessel::P<COGGFormat> plain = vorbisWriter(context, "/tmp/none.ogg", 44100, 2);
    EXPECT_EQ(plain->getEstimatedSizeBytes(60.0), 0);
    EXPECT_DOUBLE_EQ(plain->getQuality(), -1.0);
}

TEST(VorbisFormatTest, FilesDecodeWithEveryChannelAndTheIdentificationPageFirst) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    // Quality mode, managed mode raised to 15000 bit/s per channel (libvorbis offers that
    // little only at lower rates), and more than two channels.
    struct Case {
        const char* name;
        int32_t channels;
        int32_t bitRate;
        int32_t rate;
    };
    for (const Case& c : {Case{"quality.ogg", 2, -2, 44100}, Case{"managed.ogg", 2, 20000, 22050},
                          Case{"six.ogg", 6, -2, 44100}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = scratch.file(c.name);
        tessel::P<COGGFormat> writer = vorbisWriter(context, file, c.rate, c.channels);
        EXPECT_THROW(writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))), CKMXError);
        if (c.bitRate != -2)
            writer->setAudioBitRate(c.bitRate, -1, -1);
        writer->open();
        ASSERT_TRUE(writer->isOpened());
        if (c.bitRate == 20000) {
            EXPECT_EQ(writer->getNominalBitRate(), 30000);
            EXPECT_EQ(writer->getEstimatedSizeBytes(1.0), 3750);
        }
        // A tone per channel; the low-frequency channel of six gets a low one, as Vorbis
        // filters that channel.
        const double tones[] = {440, 880, 1320, c.channels == 6 ? 60.0 : 1760, 2200, 2640};
        std::vector<int16_t> block(size_t(c.rate / 10) * size_t(c.channels));
        for (int i = 0; i < 20; ++i) {
            for (int32_t f = 0; f < c.rate / 10; ++f)
                for (int32_t channel = 0; channel < c.channels; ++channel)
                    block[size_t(f) * size_t(c.channels) + size_t(channel)] = int16_t(std::lround(
                        12000.0 * std::sin(2 * M_PI * tones[channel] * double(i * (c.rate / 10) + f) / c.rate)));
            writer->writeAudioChunk(chunkOf(block));
        }
        writer->close();
        writer->close();

        std::vector<OggPage> pages = oggPages(readBytes(file));
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(pages[0].serial, 0u);
        EXPECT_EQ(pages[0].flags & 2, 2);
        ASSERT_EQ(pages[0].packets.size(), 1u);
        EXPECT_EQ(pages[0].packets[0].size(), 30u);
        EXPECT_EQ(std::string(pages[0].packets[0].begin() + 1, pages[0].packets[0].begin() + 7), "vorbis");
        EXPECT_EQ(pages[0].packets[0][11], c.channels);
        // Without a bit rate or quality the writer encodes at quality 1.0, libvorbis's top
        // (about 500 kbit/s nominal for 44.1 kHz stereo); managed mode states its one rate.
        if (c.bitRate == -2 && c.channels == 2) {
            EXPECT_NEAR(double(le32(pages[0].packets[0], 20)), 500000.0, 1000.0);
        }
        if (c.bitRate == 20000) {
            EXPECT_EQ(le32(pages[0].packets[0], 20), 30000u);
        }
        EXPECT_EQ(pages.back().flags & 4, 4);
        if (!haveTool("oggdec"))
            continue;
        const fs::path raw = scratch.file(std::string(c.name) + ".raw");
        ASSERT_TRUE(runTool({"oggdec", "-Q", "-R", "-o", raw.string(), file.string()}));
        std::vector<uint8_t> bytes = readBytes(raw);
        const size_t frames = bytes.size() / (2 * size_t(c.channels));
        EXPECT_EQ(frames, size_t(c.rate) * 2);
        // Every channel carries its own tone, in the decoder's channel order for six
        // (left, centre, right, surround left, surround right, low frequencies).
        const int16_t* samples = reinterpret_cast<const int16_t*>(bytes.data());
        const int ours[] = {0, 2, 1, 4, 5, 3};
        for (int32_t channel = 0; channel < c.channels; ++channel) {
            std::vector<int16_t> one(frames);
            for (size_t f = 0; f < frames; ++f)
                one[f] = samples[f * size_t(c.channels) + size_t(channel)];
            const double expected = tones[c.channels == 6 ? ours[channel] : channel];
            EXPECT_NEAR(measuredFrequency(one.data(), one.size(), c.rate), expected, 2.0) << channel;
        }
    }
}

TEST(OpusFormatTest, RatesFramesAndBitRates) {
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        int32_t input, encoder, frame;
    };
    for (const Case& c : {Case{44100, 48000, 2880}, Case{96000, 48000, 2880}, Case{32000, 24000, 1440},
                          Case{22050, 16000, 960}, Case{12000, 12000, 720}, Case{11025, 8000, 480}}) {
        tessel::P<COpusFormat> writer = opusWriter(context, "/tmp/none.opus", c.input, 1);
        EXPECT_EQ(writer->getEncoderSampleRate(), c.encoder) << c.input;
        EXPECT_EQ(writer->getFrameSamples(), c.frame) << c.input;
        EXPECT_EQ(writer->getSampleRate(), c.input);
        EXPECT_EQ(writer->getEstimatedSizeBytes(100.0), 0);
    }
    tessel::P<COpusFormat> writer = opusWriter(context, "/tmp/none.opus", 44100, 2);
    EXPECT_EQ(writer->getBitRate(), 128000);
    for (auto [asked, used] : {std::pair{500, 6000}, {6000, 6000}, {600000, 510000}, {128000, 128000}}) {
        writer->setAudioBitRate(asked, -1, -1);
        EXPECT_EQ(writer->getBitRate(), used) << asked;
    }
    EXPECT_EQ(utf8(COpusFormat::getOpusErrorText(-1)), "\tOne or more invalid/out of range arguments.");
    EXPECT_EQ(utf8(COpusFormat::getOpusErrorText(-7)), "Memory allocation has failed.");
    EXPECT_EQ(utf8(COpusFormat::getOpusErrorText(-8)), "Unknown error");
}

TEST(OpusFormatTest, HeadersPacketsAndTheLastPacketFollowTheEncapsulation) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        const char* name;
        int32_t rate, channels, chunks;
    };
    for (const Case& c : {Case{"stereo.opus", 44100, 2, 20}, Case{"mono.opus", 22050, 1, 20}, Case{"empty.opus", 44100, 2, 0}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = scratch.file(c.name);
        tessel::P<COpusFormat> writer = opusWriter(context, file, c.rate, c.channels);
        EXPECT_EQ(utf8([&] {
                      try {
                          writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4)));
                      } catch (const CKMXError& error) {
                          return error.getMessage();
                      }
                      return tessel::String(u"");
                  }()),
                  "COGGFormat: writeAudioChunk failed (format not open)");
        writer->open();
        ASSERT_TRUE(writer->isOpened());
        for (int i = 0; i < c.chunks; ++i)
            writer->writeAudioChunk(chunkOf(sine(c.rate, c.channels, c.rate / 10, 440.0, 12000.0, int64_t(i) * (c.rate / 10))));
        writer->close();
        EXPECT_FALSE(writer->isOpened());
        EXPECT_EQ(writer->getGranulePosition(), 0);

        std::vector<OggPage> pages = oggPages(readBytes(file));
        ASSERT_GE(pages.size(), 3u);
        ASSERT_EQ(pages[0].packets.size(), 1u);
        const std::vector<uint8_t>& head = pages[0].packets[0];
        ASSERT_EQ(head.size(), 19u);
        EXPECT_EQ(std::string(head.begin(), head.begin() + 8), "OpusHead");
        EXPECT_EQ(head[8], 1);
        EXPECT_EQ(head[9], c.channels);
        EXPECT_EQ(le32(head, 12), uint32_t(c.rate));
        EXPECT_EQ(le16(head, 16), 0);
        EXPECT_EQ(head[18], 0);
        if (c.rate == 44100) {
            // At 48 kHz the pre-skip is the encoder's own lookahead.
            int error = 0;
            OpusEncoder* encoder = opus_encoder_create(48000, c.channels, OPUS_APPLICATION_AUDIO, &error);
            opus_int32 lookahead = 0;
            opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
            opus_encoder_destroy(encoder);
            EXPECT_EQ(le16(head, 10), lookahead);
        }
        ASSERT_EQ(pages[1].packets.size(), 1u);
        const std::vector<uint8_t>& tags = pages[1].packets[0];
        ASSERT_EQ(tags.size(), 764u);
        EXPECT_EQ(std::string(tags.begin(), tags.begin() + 8), "OpusTags");
        const std::string vendor = opus_get_version_string();
        EXPECT_EQ(le32(tags, 8), vendor.size());
        EXPECT_EQ(le32(tags, 12 + vendor.size()), 1u);
        EXPECT_EQ(std::string(tags.begin() + long(20 + vendor.size()), tags.begin() + long(33 + vendor.size())),
                  "ENCODER=kmx 2");

        size_t packets = 0;
        for (size_t p = 2; p < pages.size(); ++p)
            packets += pages[p].packets.size();
        ASSERT_GE(packets, 1u);
        // Two seconds of input (less the resampler's delay) fill whole frames; one more
        // packet of silence ends the stream.
        if (c.chunks > 0)
            EXPECT_NEAR(double(packets), 2.0 / 0.06 + 1, 1.0);
        else
            EXPECT_EQ(packets, 1u);
        EXPECT_EQ(pages.back().flags & 4, 4);
        EXPECT_EQ(pages.back().granule, int64_t(2880 * packets));
        if (haveTool("opusinfo")) {
            const fs::path info = scratch.file(std::string(c.name) + ".txt");
            EXPECT_TRUE(runTool({"opusinfo", file.string()}, info.string())) << readText(info);
            EXPECT_NE(readText(info).find("Original sample rate: " + std::to_string(c.rate) + " Hz"), std::string::npos)
                << readText(info);
        }
    }
}

TEST(OpusFormatTest, ThreeChannelsAreRefusedWithTheEncodersText) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    const fs::path file = scratch.file("three.opus");
    tessel::P<COpusFormat> writer = opusWriter(context, file, 48000, 3);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_FALSE(fs::exists(file));
    const std::string log = utf8(context->getLogManager()->getLogText());
    EXPECT_NE(log.find("COpusFormat: opus_encoder_create returned '-1' (\tOne or more invalid/out of range arguments.) for " +
                       CScratch::uri(file)),
              std::string::npos)
        << log;
    writer->close();
}

TEST(OpusFormatTest, TheCommentHeaderPadsToOneShortOfAMultipleOf255) {
    tessel::P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(0);
    kmx2::opus::COpusTags tags(u"v");
    tags.add(u"", u"ignored");
    tags.add(u"B", u"2");
    tags.add(u"A", u"1");
    tags.add(u"A", u"3");
    tags.write(block);
    const std::vector<uint8_t> bytes(block->getData(), block->getData() + block->getSize());
    // 8 + 4 + 1 + 4 + (4 + 3) × 2 = 31 bytes before padding.
    EXPECT_EQ(bytes.size(), size_t((31 + 767) / 255 * 255 - 1));
    EXPECT_EQ(le32(bytes, 13), 2u);
    EXPECT_EQ(std::string(bytes.begin() + 21, bytes.begin() + 24), "A=3");
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 31), "B=2");
}

TEST(VorbisFormatTest, ARateLibvorbisRefusesLeavesTheWriterClosed) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<COGGFormat> writer = vorbisWriter(context, scratch.file("refused.ogg"), 44100, 2);
    writer->setAudioBitRate(20000, -1, -1);
    writer->open();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(utf8(context->getLogManager()->getLogText()).find("COGGFormat: Exception 'libvorbis refused"),
              std::string::npos);
    writer->close();
}
