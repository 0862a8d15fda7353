#include "FakePortAudio.h"

#include "tessel/CObject.h"
#include "tessel/ILog.h"
#include "tessel/ILogManager.h"
#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CNullAudioOutDevice.h"
#include "tessel/media/CVolumeHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace tessel;
using namespace tessel::media;
using mediatest::text;

namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(NullAudioOutDeviceTest, DescribesItself) {
    P<IAudioOutDevice> device = createNullAudioOutDevice(44100, 2, 2);
    EXPECT_EQ("Dummy Audio Device", text(device->getName()));
    ASSERT_EQ(1, device->getSupportedFormats()->getSize());
    EXPECT_EQ("Sample Rate: 44100 Channel: 2 Bits: 16", text(device->getSupportedFormats()->get(0)->toString()));
    EXPECT_EQ(16, device->getBestFormat(8000, 1, 1)->getBits());
    EXPECT_TRUE(device->isDefault());
    EXPECT_DOUBLE_EQ(0.0, device->getPosition());
    EXPECT_EQ(0, device->getBufferedSize());
}

TEST(NullAudioOutDeviceTest, DataDrainsInRealTimeAndStopEmpties) {
    P<IAudioOutDevice> device = createNullAudioOutDevice(44100, 2, 2);
    device->open(nullptr);
    device->play();
    device->write(nullptr, 176400);
    sleepMs(500);
    EXPECT_NEAR(88200, double(device->getBufferedSize()), 88200 * 0.3);
    sleepMs(600);
    EXPECT_EQ(0, device->getBufferedSize());
    EXPECT_NEAR(1.1, device->getPosition(), 0.3);
    device->write(nullptr, 176400);
    device->stop();
    EXPECT_EQ(0, device->getBufferedSize());
    EXPECT_DOUBLE_EQ(0.0, device->getPosition());
    device->close();
    EXPECT_FALSE(device->isOpen());
    EXPECT_DOUBLE_EQ(0.0, device->getPosition());
}

class WarningLog : public CObject, public virtual ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const String&, const String& message, int64_t) override {
        entries.push_back(std::to_string(level) + " " + text(message));
    }
    std::vector<std::string> entries;
};

TEST(VolumeHelperTest, LevelsOfTheFirstFrame) {
    const int16_t stereo[] = {-32767, 16383, 0, 0};
    P<CVolumeInfo> levels = CVolumeHelper::getVolume(stereo, sizeof stereo, make<CAudioFormat>(44100, 16, 2).get());
    ASSERT_TRUE(levels);
    EXPECT_DOUBLE_EQ(1.0, levels->getLeftLevel());
    EXPECT_NEAR(0.5, levels->getRightLevel(), 1e-4);
    EXPECT_EQ(2, levels->getChannels());
    const int8_t mono[] = {127, 0};
    levels = CVolumeHelper::getVolume(mono, 2, make<CAudioFormat>(8000, 8, 1).get());
    EXPECT_DOUBLE_EQ(1.0, levels->getLeftLevel());
    EXPECT_DOUBLE_EQ(1.0, levels->getRightLevel());

    P<WarningLog> log = make<WarningLog>();
    getLogManager()->addLog(u"", log.get());
    const int16_t six[6] = {};
    EXPECT_FALSE(CVolumeHelper::getVolume(six, sizeof six, make<CAudioFormat>(48000, 16, 6).get()));
    getLogManager()->removeLog(u"", log.get());
    ASSERT_EQ(1U, log->entries.size());
    EXPECT_EQ("2 CVolumeHelper: Cannnot get volume from unsupported audio format (ch: 6, 2 bytes/sample)",
              log->entries[0]);
}

TEST(VolumeHelperTest, GainByWidth) {
    struct Case {
        int bits;
        double factor;
        int64_t in;
        int64_t out;
    } cases[] = {
        {16, 1.0, -12345, -12345}, {16, 0.5, 20000, 10000}, {16, 0.5, 3, 1},
        {16, 2.0, 20000, 32767},   {16, 2.0, -20000, -32768}, {8, 2.0, 100, 127},
        {8, 0.5, -7, -3},          {32, 2.0, 2000000000, 2147483647}, {32, 0.5, -2000000000, -1000000000},
    };
    for (const Case& c : cases) {
        uint8_t buffer[8] = {};
        const int width = c.bits / 8;
        std::memcpy(buffer, &c.in, size_t(width)); // little-endian low bytes
        CVolumeHelper::applyVolume(buffer, width, make<CAudioFormat>(44100, c.bits, 1).get(), c.factor);
        int64_t out = 0;
        std::memcpy(&out, buffer, size_t(width));
        out = (out << (64 - c.bits)) >> (64 - c.bits); // sign-extend
        EXPECT_EQ(c.out, out) << c.bits << " bits x" << c.factor << " of " << c.in;
    }
    // A 1.0 gain leaves every byte as it was; a 3-byte format is left alone.
    std::vector<uint8_t> noise(999);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> copy = noise;
    CVolumeHelper::applyVolume(copy.data(), int32_t(copy.size()), make<CAudioFormat>(44100, 16, 2).get(), 1.0);
    EXPECT_EQ(noise, copy);
    CVolumeHelper::applyVolume(copy.data(), int32_t(copy.size()), make<CAudioFormat>(44100, 24, 2).get(), 0.5);
    EXPECT_EQ(noise, copy);
}

} // namespace
