#include "FakePortAudio.h"

#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/win32/CAudioOutDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tessel;
using namespace tessel::media;
using namespace tessel::media::win32;

namespace {

class AudioOutDeviceTest : public ::testing::Test {
protected:
    AudioOutDeviceTest() {
        const PaHostApiIndex alsa = fake.addHostApi(paALSA, 0, 0);
        fake.addDevice({"default", alsa, 2, 2});
        device = make<CAudioOutDevice>(fake.getDeviceInfo(0), 0);
        device->open(make<CAudioFormat>(1000, 16, 2).get());
    }

    // Lets the stream play `frames` frames, `seconds` later than before.
    std::vector<int16_t> run(unsigned long frames, double seconds) {
        fake.streamTime += seconds;
        std::vector<int16_t> out(frames * 2, 7);
        fake.run(nullptr, out.data(), frames);
        return out;
    }
    void writeFrames(int frames, int16_t value = 100) {
        std::vector<int16_t> data(size_t(frames) * 2, value);
        device->write(data.data(), int32_t(data.size() * 2));
    }

    mediatest::FakePortAudio fake;
    P<CAudioOutDevice> device;
};

TEST_F(AudioOutDeviceTest, PositionCountsOnlyPlayedData) {
    ASSERT_TRUE(device->isOpen());
    device->play();
    run(500, 0.5);
    EXPECT_DOUBLE_EQ(0.0, device->getPosition()); // nothing written: all silence
    writeFrames(1000);
    EXPECT_EQ(4000, device->getBufferedSize());
    std::vector<int16_t> out = run(1000, 1.0);
    EXPECT_EQ(100, out.front());
    EXPECT_EQ(100, out.back());
    EXPECT_NEAR(1.0, device->getPosition(), 1e-9);
    out = run(1000, 1.0);
    EXPECT_EQ(0, out.front()); // silence while the writer falls behind
    EXPECT_NEAR(1.0, device->getPosition(), 1e-9);
}

TEST_F(AudioOutDeviceTest, PauseContinuesAndStopRestarts) {
    writeFrames(2000);
    device->play();
    run(500, 0.5);
    device->pause();
    EXPECT_EQ(AUDIO_DEVICE_PAUSED, device->getState());
    EXPECT_NEAR(0.5, device->getPosition(), 1e-9);
    std::vector<int16_t> out = run(500, 0.5);
    EXPECT_EQ(0, out.front()); // paused: silence, nothing taken
    EXPECT_EQ(6000, device->getBufferedSize());
    EXPECT_NEAR(0.5, device->getPosition(), 1e-9);
    device->play();
    run(500, 0.5);
    EXPECT_NEAR(1.0, device->getPosition(), 1e-9);
    device->stop();
    EXPECT_EQ(0, device->getBufferedSize());
    EXPECT_EQ(AUDIO_DEVICE_STOPPED, device->getState());
    device->play();
    EXPECT_DOUBLE_EQ(0.0, device->getPosition());
}

TEST_F(AudioOutDeviceTest, CloseStopsARunningDeviceAndKeepsAPausedOne) {
    writeFrames(100);
    device->play();
    device->close();
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(AUDIO_DEVICE_STOPPED, device->getState());
    EXPECT_EQ(1, fake.stopCalls);
    EXPECT_EQ(0, fake.openStreams);

    device->open(make<CAudioFormat>(1000, 16, 2).get());
    writeFrames(100);
    device->play();
    device->pause();
    device->close();
    EXPECT_EQ(AUDIO_DEVICE_PAUSED, device->getState());
    EXPECT_EQ(400, device->getBufferedSize());
}

TEST_F(AudioOutDeviceTest, DestroyingAnOpenDeviceClosesItsStream) {
    device->play();
    device = nullptr;
    EXPECT_EQ(0, fake.openStreams);
    EXPECT_EQ(1, fake.abortCalls);
}

TEST_F(AudioOutDeviceTest, VolumeScalesWhatPlays) {
    device->play();
    writeFrames(10, 20000);
    device->setVolume(2.0);
    EXPECT_EQ(32767, run(10, 0.01)[0]); // saturates instead of wrapping
    writeFrames(10, 20000);
    device->setVolume(0.5);
    EXPECT_EQ(10000, run(10, 0.01)[0]);
}

TEST_F(AudioOutDeviceTest, UnsupportedBitsAndBrokenStreams) {
    device->close();
    EXPECT_THROW(device->open(make<CAudioFormat>(1000, 12, 2).get()), CMediaException);
    fake.openResult = paInvalidSampleRate;
    EXPECT_THROW(device->open(make<CAudioFormat>(1000, 16, 2).get()), CMediaException);
}

} // namespace
