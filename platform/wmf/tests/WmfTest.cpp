#include "wmf/wmf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace wmf;

namespace {

SProfile profileWith(uint32_t bitRate, uint16_t channels, uint32_t rate) {
    SProfile profile;
    SStreamConfig stream;
    stream.bitRate = bitRate;
    stream.format.bitRate = bitRate;
    stream.format.wave.channels = channels;
    stream.format.wave.samplesPerSec = rate;
    profile.streams.push_back(stream);
    return profile;
}

SWaveFormat pcm(uint16_t channels, uint32_t rate) {
    SWaveFormat format;
    format.formatTag = 1;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.blockAlign = uint16_t(channels * 2);
    format.avgBytesPerSec = rate * format.blockAlign;
    format.bitsPerSample = 16;
    return format;
}

} // namespace

TEST(WmfTest, TheCodecListIsFixedAndOffersBothModes) {
    std::unique_ptr<ICodecInfo> codecs = createCodecInfo();
    uint32_t count = 0;
    ASSERT_EQ(codecs->getCodecInfoCount(EMediaType::eAudio, &count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(codecs->getCodecInfoCount(EMediaType::eVideo, &count), S_OK);
    EXPECT_EQ(count, 0u);
    std::u16string name;
    ASSERT_EQ(codecs->getCodecName(EMediaType::eAudio, 0, &name), S_OK);
    EXPECT_EQ(name, u"Windows Media Audio 9.2");
    EXPECT_EQ(codecs->getCodecName(EMediaType::eAudio, 1, &name), E_INVALIDARG);
    EXPECT_EQ(codecs->setCodecEnumerationSetting(EMediaType::eAudio, 0, u"_OTHER", 1), NS_E_UNSUPPORTED_PROPERTY);

    for (uint32_t vbr : {0u, 1u}) {
        ASSERT_EQ(codecs->setCodecEnumerationSetting(EMediaType::eAudio, 0, u"_VBRENABLED", vbr), S_OK);
        ASSERT_EQ(codecs->getCodecFormatCount(EMediaType::eAudio, 0, &count), S_OK);
        ASSERT_GT(count, 0u);
        for (uint32_t i = 0; i < count; ++i) {
            SCodecFormat format;
            uint32_t bitRate = 0;
            ASSERT_EQ(codecs->getCodecFormatBitrate(EMediaType::eAudio, 0, i, &bitRate), S_OK);
            ASSERT_EQ(codecs->getCodecFormatMediaType(EMediaType::eAudio, 0, i, &format), S_OK);
            EXPECT_EQ(format.bitRate, bitRate);
            EXPECT_TRUE(format.waveFormatEx);
            EXPECT_EQ(format.vbr, vbr == 1);
            if (vbr) {
                EXPECT_GE(format.wave.avgBytesPerSec & 0xFF, 10u);
                EXPECT_LE(format.wave.avgBytesPerSec & 0xFF, 100u);
            }
        }
        EXPECT_EQ(codecs->getCodecFormatBitrate(EMediaType::eAudio, 0, count, &count), E_INVALIDARG);
    }
    EXPECT_EQ(bitRateForQuality(50, 2), 96000u);
    EXPECT_EQ(bitRateForQuality(100, 2), 192000u);
    EXPECT_EQ(bitRateForQuality(0, 1), 32000u);
}

TEST(WmfTest, TheWriterChecksItsOrderAndReportsFileErrors) {
    std::unique_ptr<CWriter> writer;
    ASSERT_EQ(createWriter(&writer), S_OK);
    uint32_t count = 0;
    EXPECT_EQ(writer->getInputCount(&count), E_UNEXPECTED);
    EXPECT_EQ(writer->beginWriting(), E_UNEXPECTED);
    EXPECT_EQ(writer->writeSample(0, 0, "", 0), E_UNEXPECTED);
    ASSERT_EQ(writer->setProfile(profileWith(128000, 2, 44100)), S_OK);
    ASSERT_EQ(writer->getInputCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EMediaType type = EMediaType::eVideo;
    ASSERT_EQ(writer->getInputType(0, &type), S_OK);
    EXPECT_EQ(type, EMediaType::eAudio);
    SWaveFormat wrong = pcm(2, 44100);
    wrong.bitsPerSample = 8;
    EXPECT_EQ(writer->setInputFormat(0, wrong), E_INVALIDARG);
    EXPECT_EQ(writer->setOutputFilename("/no/such/folder/x.wma"), fromErrno(ENOENT));
    // A folder without write access: one of our own, or for root a sysfs folder (where that refuses).
    char pattern[] = "/tmp/wmf-locked-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    chmod(pattern, 0500);
    std::string refused = std::string(pattern) + "/x.wma";
    if (geteuid() == 0)
        refused = "/sys/refused.wma";
    const int probe = open(refused.c_str(), O_WRONLY | O_CREAT, 0600);
    const int error = errno;
    if (probe >= 0) {
        close(probe);
        unlink(refused.c_str());
    } else if (error == EACCES) {
        EXPECT_EQ(writer->setOutputFilename(refused), E_ACCESSDENIED);
    }
    chmod(pattern, 0700);
    rmdir(pattern);
}

TEST(WmfTest, AWrittenFileHoldsItsAudio) {
    char pattern[] = "/tmp/wmf-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "tone.wma";
    std::unique_ptr<CWriter> writer;
    ASSERT_EQ(createWriter(&writer), S_OK);
    // Mono input into a stereo 48 kHz stream: the writer converts.
    ASSERT_EQ(writer->setProfile(profileWith(128000, 2, 48000)), S_OK);
    ASSERT_EQ(writer->setInputFormat(0, pcm(1, 22050)), S_OK);
    ASSERT_EQ(writer->setOutputFilename(file.string()), S_OK);
    ASSERT_EQ(writer->beginWriting(), S_OK);
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(10000 * std::sin(2 * M_PI * 440 * double(i) / 22050));
    for (int second = 0; second < 2; ++second)
        ASSERT_EQ(writer->writeSample(0, second * 10000000LL, samples.data(), uint32_t(samples.size() * 2)), S_OK);
    ASSERT_EQ(writer->endWriting(), S_OK);
    EXPECT_EQ(writer->endWriting(), E_UNEXPECTED);
    EXPECT_GT(fs::file_size(file), 20000u);
    fs::remove_all(pattern);
}
