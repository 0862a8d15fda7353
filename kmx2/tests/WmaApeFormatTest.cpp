#include "kmx2/ape/CApeFormat.h"
#include "kmx2/common/CKMXError.h"
#include "kmx2/wmf/CWMAFormat.h"
#include "testSupport.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "writerSupport.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace kmx2test;
using kmx2::audio::CKMXContextAudio;
using kmx2::audio::IKMXContextAudio;
using kmx2::common::CKMXError;
using kmx2::wmf::CWMAFormat;
namespace sdk = ::wmf;

namespace {

// A codec list of the test's own: names, and one list of formats for every codec.
class CFakeCodecs : public sdk::ICodecInfo {
public:
    std::vector<std::u16string> names;
    std::vector<sdk::SCodecFormat> formats;
    bool supportsVbr = true;
    bool vbr = false;
    std::vector<std::u16string> settings;

    sdk::HRESULT getCodecInfoCount(sdk::EMediaType, uint32_t* count) override {
        *count = uint32_t(names.size());
        return sdk::S_OK;
    }
    sdk::HRESULT getCodecName(sdk::EMediaType, uint32_t codec, std::u16string* name) override {
        *name = names[codec];
        return sdk::S_OK;
    }
    sdk::HRESULT setCodecEnumerationSetting(sdk::EMediaType, uint32_t, const std::u16string& name,
                                            uint32_t value) override {
        settings.push_back(name + u"=" + (value ? u"1" : u"0"));
        if (name == u"_VBRENABLED") {
            if (!supportsVbr)
                return sdk::NS_E_UNSUPPORTED_PROPERTY;
            vbr = value != 0;
        }
        return sdk::S_OK;
    }
    sdk::HRESULT getCodecFormatCount(sdk::EMediaType, uint32_t, uint32_t* count) override {
        *count = uint32_t(formats.size());
        return sdk::S_OK;
    }
    sdk::HRESULT getCodecFormatBitrate(sdk::EMediaType, uint32_t, uint32_t format, uint32_t* bitRate) override {
        if (formats[format].bitRate == 0)
            return sdk::E_FAIL;
        *bitRate = formats[format].bitRate;
        return sdk::S_OK;
    }
    sdk::HRESULT getCodecFormatMediaType(sdk::EMediaType, uint32_t, uint32_t format, sdk::SCodecFormat* out) override {
        *out = formats[format];
        return sdk::S_OK;
    }
};

sdk::SCodecFormat format(uint32_t bitRate, uint16_t channels, uint32_t rate, uint32_t quality = 0) {
    sdk::SCodecFormat f;
    f.bitRate = bitRate;
    f.wave.channels = channels;
    f.wave.samplesPerSec = rate;
    f.wave.avgBytesPerSec = quality ? (0x7FFFFF00u | quality) : bitRate / 8;
    return f;
}

std::string chosen(CFakeCodecs& codecs, int32_t bitRate, double quality, int32_t channels, int32_t rate) {
    sdk::SCodecFormat out;
    if (CWMAFormat::findCodecFormat(&codecs, 0, bitRate, quality, channels, rate, &out) < 0)
        return "none";
    return std::to_string(out.bitRate) + "/" + std::to_string(out.wave.channels) + "/" +
           std::to_string(out.wave.samplesPerSec);
}

std::string thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const CKMXError& error) {
        return utf8(error.getMessage());
    }
    return "nothing thrown";
}

} // namespace

TEST(WmaFormatTest, TheCodecNameMatchesWithAVersionButNotWithAnotherWord) {
    CFakeCodecs codecs;
    uint32_t index = 99;
    codecs.names = {u"Windows Media Audio 9.2 Lossless", u"Windows Media Audio 9.2", u"Windows Media Audio 9 Voice"};
    ASSERT_EQ(CWMAFormat::findCodecIndex(&codecs, u"Windows Media Audio 9", &index), sdk::S_OK);
    EXPECT_EQ(index, 1u);
    codecs.names = {u"Windows Media Audio 9 Professional", u"Windows Media Audio 9"};
    ASSERT_EQ(CWMAFormat::findCodecIndex(&codecs, u"Windows Media Audio 9", &index), sdk::S_OK);
    EXPECT_EQ(index, 1u);
    codecs.names = {u"Windows Media Audio 10", u"Windows Media Audio 9.2 Lossless"};
    EXPECT_EQ(CWMAFormat::findCodecIndex(&codecs, u"Windows Media Audio 9", &index), sdk::E_FAIL);
    // The platform's own list has the codec.
    std::unique_ptr<sdk::ICodecInfo> platform = sdk::createCodecInfo();
    EXPECT_EQ(CWMAFormat::findCodecIndex(platform.get(), u"Windows Media Audio 9", &index), sdk::S_OK);
}

TEST(WmaFormatTest, TheFormatIsTheNearestWithTiesToTheWritersChannelsAndRate) {
    CFakeCodecs codecs;
    codecs.names = {u"Windows Media Audio 9"};
    codecs.formats = {format(128000, 2, 32000), format(128000, 2, 44100), format(128000, 2, 48000),
                      format(128000, 1, 44100), format(192000, 2, 44100), format(0, 2, 44100)};
    EXPECT_EQ(chosen(codecs, 160000, 0.0, 2, 44100), "128000/2/44100");
    EXPECT_EQ(chosen(codecs, 180000, 0.0, 2, 44100), "192000/2/44100");
    EXPECT_EQ(codecs.settings, (std::vector<std::u16string>{u"_VBRENABLED=0", u"_PASSESUSED=1", u"_VBRENABLED=0",
                                                             u"_PASSESUSED=1"}));
    // 48000 does not replace an equally near 44100; a mono writer keeps the first stereo one.
    codecs.formats = {format(128000, 2, 44100), format(128000, 2, 48000), format(128000, 1, 44100)};
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 2, 44100), "128000/2/44100");
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 1, 44100), "128000/2/44100");
    // More channels replace fewer only up to the writer's count; a lower rate below the writer's does not.
    codecs.formats = {format(128000, 1, 44100), format(128000, 2, 44100), format(128000, 2, 22050)};
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 2, 44100), "128000/2/44100");
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 1, 44100), "128000/1/44100");
    // A higher rate replaces a lower one while it stays at or below the writer's.
    codecs.formats = {format(128000, 2, 22050), format(128000, 2, 32000), format(128000, 2, 44100), format(128000, 2, 48000)};
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 2, 44100), "128000/2/44100");
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 2, 96000), "128000/2/48000");
    EXPECT_EQ(chosen(codecs, 128000, 0.0, 2, 16000), "128000/2/22050");

    // Quality 0.5 asks for variable bit rate and the quality byte nearest 50.
    codecs.settings.clear();
    codecs.formats = {format(64000, 2, 44100, 25), format(96000, 2, 44100, 48), format(128000, 2, 44100, 75)};
    EXPECT_EQ(chosen(codecs, 160000, 0.5, 2, 44100), "96000/2/44100");
    EXPECT_EQ(codecs.settings.front(), u"_VBRENABLED=1");
    // A codec without variable bit rate goes on with the bit rate.
    codecs.supportsVbr = false;
    EXPECT_EQ(chosen(codecs, 130000, 0.5, 2, 44100), "128000/2/44100");
    codecs.formats.clear();
    EXPECT_EQ(chosen(codecs, 130000, 0.0, 2, 44100), "none");
}

TEST(WmaFormatTest, EstimatesAndTimeStamps) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<CWMAFormat> writer = tessel::make<CWMAFormat>(context.get(), u"kmx2_wmf",
                                                            text(CScratch::uri(scratch.file("mono.wma"))), 44100, 1, 2);
    EXPECT_EQ(writer->getEstimatedSizeBytes(60.7), 1245000);
    EXPECT_EQ(thrownBy([&] { writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))); }),
              "CWMAFormat: writeAudioChunk failed (format not open)");
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    writer->writeAudioChunk(chunkOf(sine(44100, 1, 22050, 440.0)));
    EXPECT_EQ(int64_t(std::trunc(writer->getWrittenTime() * 10000000.0)), 5000000);
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    writer->close();
}

TEST(WmaFormatTest, FilesAreWmav2InAsfOfTheirLength) {
    if (!haveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    struct Case {
        const char* name;
        int32_t rate, channels;
        double quality;
        const char* bitRate;
    };
    for (const Case& c : {Case{"cbr.wma", 44100, 2, 0.0, "160000"}, Case{"vbr.wma", 44100, 2, 0.5, "96000"},
                          Case{"mono.wma", 22050, 1, 0.0, "160000"}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = scratch.file(c.name);
        tessel::P<CWMAFormat> writer =
            tessel::make<CWMAFormat>(context.get(), u"kmx2_wmf", text(CScratch::uri(file)), c.rate, c.channels, 2);
        writer->setAudioQuality(c.quality);
        writer->open();
        for (int i = 0; i < 30; ++i)
            writer->writeAudioChunk(chunkOf(sine(c.rate, c.channels, c.rate / 10, 440.0, 12000.0, int64_t(i) * (c.rate / 10))));
        writer->close();
        const fs::path info = scratch.file(std::string(c.name) + ".txt");
        ASSERT_TRUE(runTool({"ffprobe", "-v", "error", "-show_entries",
                             "format=format_name,duration:stream=codec_name,channels,sample_rate,bit_rate", "-of",
                             "default=noprint_wrappers=1", file.string()},
                            info.string()));
        const std::string text = readText(info);
        EXPECT_NE(text.find("codec_name=wmav2"), std::string::npos) << text;
        EXPECT_NE(text.find("format_name=asf"), std::string::npos) << text;
        EXPECT_NE(text.find("channels=" + std::to_string(c.channels)), std::string::npos) << text;
        EXPECT_NE(text.find("sample_rate=" + std::to_string(c.rate)), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("bit_rate=") + c.bitRate), std::string::npos) << text;
        const size_t at = text.find("duration=");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NEAR(std::stod(text.substr(at + 9)), 3.0, 0.15) << text;
    }
}

TEST(WmaFormatTest, AFolderWithoutWriteAccessIsRefused) {
    CScratch scratch;
    // Root passes every permission check; a folder of sysfs refuses even root.
    fs::path file = "/sys/kmx2-refused.wma";
    if (geteuid() == 0) {
        const int probe = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        const int error = errno;
        if (probe >= 0) {
            close(probe);
            unlink(file.c_str());
        }
        if (probe >= 0 || error != EACCES)
            GTEST_SKIP() << "no folder refuses root here";
    } else {
        fs::create_directory(scratch.file("locked"));
        fs::permissions(scratch.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        file = scratch.file("locked/refused.wma");
    }
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<CWMAFormat> writer =
        tessel::make<CWMAFormat>(context.get(), u"kmx2_wmf", text(CScratch::uri(file)), 44100, 2, 2);
    EXPECT_THROW(writer->open(), tessel::CFileAccessDeniedError);
    EXPECT_FALSE(writer->isOpened());
    const std::string log = utf8(context->getLogManager()->getLogText());
    EXPECT_NE(log.find("CWMAFormat: error SetOutputFilename (" + CScratch::uri(file) +
                       ") - result: -2147024891 line: 225"),
              std::string::npos)
        << log;
}

namespace {

// A compressor of the test's own: it writes a small header with the format's fields, the
// data as given, and a trailer that it places by seeking.
class CFakeCompressor : public APE::IAPECompress {
public:
    static inline APE::WAVEFORMATEX lastFormat{};
    static inline int startResult = 0;

    int StartEx(APE::CIO* io, const APE::WAVEFORMATEX* format, int64_t, int, const void*, int64_t) override {
        if (startResult != 0)
            return startResult;
        lastFormat = *format;
        m_io = io;
        unsigned written = 0;
        return m_io->Write("FAKE", 4, &written);
    }
    int AddData(const uint8_t* data, int64_t bytes) override {
        unsigned written = 0;
        return m_io->Write(data, unsigned(bytes), &written);
    }
    int Finish(const uint8_t*, int64_t, int64_t) override {
        unsigned written = 0;
        if (m_io->Seek(0, 2) != 0)
            return -1;
        return m_io->Write("END!", 4, &written);
    }

private:
    APE::CIO* m_io = nullptr;
};

struct FakeCompressorScope {
    FakeCompressorScope() {
        CFakeCompressor::startResult = 0;
        APE::setCompressorFactory([] { return new CFakeCompressor(); });
    }
    ~FakeCompressorScope() { APE::setCompressorFactory(nullptr); }
};

} // namespace

TEST(ApeFormatTest, WithoutACompressorTheWriterSaysSoAndStaysClosed) {
    CScratch scratch;
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<kmx2::ape::CApeFormat> writer = tessel::make<kmx2::ape::CApeFormat>(
        context.get(), u"kmx2_ape", text(CScratch::uri(scratch.file("x.ape"))), 44100, 2, 2);
    EXPECT_EQ(writer->getEstimatedSizeBytes(60.0), -1);
    EXPECT_EQ(thrownBy([&] { writer->open(); }), "could not create ape compressor: Errorcode: -1");
    EXPECT_FALSE(writer->isOpened());
    EXPECT_EQ(thrownBy([&] { writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))); }),
              "error during APE encoding");
    writer->close();
}

TEST(ApeFormatTest, AFakeCompressorWritesThroughTheIoAndAnOldFileIsTruncated) {
    FakeCompressorScope scope;
    CScratch scratch;
    const fs::path file = scratch.file("x.ape");
    std::ofstream(file) << std::string(1000, 'x');
    tessel::P<IKMXContextAudio> context = CKMXContextAudio::create();
    tessel::P<kmx2::ape::CApeFormat> writer =
        tessel::make<kmx2::ape::CApeFormat>(context.get(), u"kmx2_ape", text(CScratch::uri(file)), 44100, 2, 2);
    EXPECT_EQ(thrownBy([&] { writer->writeAudioChunk(chunkOf(std::vector<int16_t>(4))); }),
              "error during APE encoding");
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    const APE::WAVEFORMATEX& f = CFakeCompressor::lastFormat;
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(thrownBy([&] { writer->open(); }), "format is already open");
    writer->writeAudioChunk(chunkOf("abcdefgh", 8));
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    EXPECT_EQ(readText(file), "FAKEabcdefghEND!");

    // A compressor that does not start leaves the writer closed.
    CFakeCompressor::startResult = 1002;
    EXPECT_EQ(thrownBy([&] { writer->open(); }), "could not create ape compressor: Errorcode: 1002");
    EXPECT_FALSE(writer->isOpened());
}

TEST(ApeFormatTest, TheIoSeeksReadsAndReportsItsPlace) {
    CScratch scratch;
    const fs::path file = scratch.file("io.bin");
    tessel::CURI uri(text(CScratch::uri(file)));
    kmx2::ape::CApeIo io(&uri);
    EXPECT_EQ(io.GetPosition(), 0u);
    EXPECT_EQ(io.GetSize(), 0u);
    // Seeking first opens for reading, which a missing file refuses.
    EXPECT_EQ(io.Seek(0, 0), -1);
    unsigned count = 0;
    ASSERT_EQ(io.Write("0123456789", 10, &count), 0);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(io.Seek(-4, 2), 0);
    EXPECT_EQ(io.GetPosition(), 6u);
    EXPECT_EQ(io.GetSize(), 10u);
    char buffer[8] = {};
    ASSERT_EQ(io.Read(buffer, 8, &count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(io.Seek(-2, 1), 0);
    EXPECT_EQ(io.GetPosition(), 8u);
    EXPECT_EQ(io.Close(), 0);
    // Read-only afterwards: reading works, writing is refused by the stream's kind.
    ASSERT_EQ(io.Open(nullptr, true), 0);
    ASSERT_EQ(io.Read(buffer, 3, &count), 0);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_THROW(io.Write("x", 1, &count), tessel::CCastError);
}
