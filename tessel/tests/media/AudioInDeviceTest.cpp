#include "FakePortAudio.h"

#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CVolumeHelper.h"
#include "tessel/media/win32/CAudioInDevice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using namespace tessel::media;
using namespace tessel::media::win32;
using mediatest::text;

namespace {

class Listener : public CObject, public virtual IAudioInDeviceListener {
public:
    bool onAudioData(const void* data, int32_t size) override {
        calls.push_back({data != nullptr, size});
        if (data && size >= 2)
            firstSample = *static_cast<const int16_t*>(data);
        return accept;
    }
    void onVolume(CVolumeInfo* volume) override { levels.push_back(volume->getLeftLevel()); }

    struct Call {
        bool data;
        int32_t size;
    };
    std::vector<Call> calls;
    std::vector<double> levels;
    int16_t firstSample = 0;
    bool accept = true;
};

class AudioInDeviceTest : public ::testing::Test {
protected:
    AudioInDeviceTest() {
        const PaHostApiIndex alsa = fake.addHostApi(paALSA, 0, 0);
        fake.addDevice({"capture", alsa, 2, 0});
        device = make<CAudioInDevice>(fake.getDeviceInfo(0), 0);
        listener = make<Listener>();
        device->addOwnedListener(listener.get());
        device->open(make<CAudioFormat>(44100, 16, 2).get());
    }

    int run(double seconds, int16_t left = 16383) {
        fake.streamTime += seconds;
        std::vector<int16_t> input(64 * 2, left);
        return fake.run(input.data(), nullptr, 64);
    }

    mediatest::FakePortAudio fake;
    P<CAudioInDevice> device;
    P<Listener> listener;
};

TEST_F(AudioInDeviceTest, LevelsBeforeStartDataAfterNullWhilePaused) {
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(512UL, fake.openedFramesPerBuffer.at(0));
    run(0.1);
    EXPECT_TRUE(listener->calls.empty());
    ASSERT_EQ(1U, listener->levels.size());
    EXPECT_NEAR(0.5, listener->levels[0], 1e-4);

    device->start();
    run(0.1);
    ASSERT_EQ(1U, listener->calls.size());
    EXPECT_TRUE(listener->calls[0].data);
    EXPECT_EQ(64 * 4, listener->calls[0].size);

    device->pause();
    run(0.1);
    ASSERT_EQ(2U, listener->calls.size());
    EXPECT_FALSE(listener->calls[1].data);
    EXPECT_EQ(0, listener->calls[1].size);
    EXPECT_EQ(3U, listener->levels.size());
}

TEST_F(AudioInDeviceTest, StartAfterPauseContinuesThePosition) {
    device->start();
    fake.streamTime += 2.0;
    device->pause();
    EXPECT_NEAR(2.0, device->getPosition(), 1e-9);
    fake.streamTime += 5.0;
    device->start();
    fake.streamTime += 1.0;
    EXPECT_NEAR(3.0, device->getPosition(), 1e-9);
    device->stop();
    device->start();
    fake.streamTime += 1.0;
    EXPECT_NEAR(1.0, device->getPosition(), 1e-9);
}

TEST_F(AudioInDeviceTest, ARefusingListenerStopsRecording) {
    device->start();
    listener->accept = false;
    EXPECT_EQ(paAbort, run(0.1));
    EXPECT_EQ(AUDIO_DEVICE_STOPPED, device->getState());
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(listener->levels.empty()); // the level step is skipped for that buffer
    // The next open closes the ended stream and asks for a millisecond per buffer.
    device->open(make<CAudioFormat>(44100, 16, 2).get());
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(1, fake.openStreams);
    EXPECT_EQ(44UL, fake.openedFramesPerBuffer.at(1));
}

TEST_F(AudioInDeviceTest, VolumeAppliesBeforeTheListeners) {
    device->setVolume(0.5);
    device->start();
    run(0.1, 1000);
    EXPECT_EQ(500, listener->firstSample);
}

TEST_F(AudioInDeviceTest, RemovedListenersHearNothingAndCloseEndsTheStream) {
    device->removeListener(listener.get());
    device->start();
    run(0.1);
    EXPECT_TRUE(listener->calls.empty());
    device->close();
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(AUDIO_DEVICE_STOPPED, device->getState());
    EXPECT_EQ(0, fake.openStreams);
}

TEST_F(AudioInDeviceTest, DestroyingAnOpenDeviceClosesItsStream) {
    device = nullptr;
    EXPECT_EQ(0, fake.openStreams);
}

TEST(AudioLoopbackTest, NamesFollowTheOutput) {
    EXPECT_EQ("Speakers (Loopback)", text(CAudioInDevice::loopbackName("Speakers (X)")));
    EXPECT_EQ("Speakers (Loopback)", text(CAudioInDevice::loopbackName("  Speakers   (High Definition)")));
    EXPECT_EQ("Speakers (Loopback)", text(CAudioInDevice::loopbackName("(X)")));
    EXPECT_EQ("Monitor", text(CAudioInDevice::loopbackName("Monitor")));
    EXPECT_EQ("Lautsprecher \xc3\xbc (Loopback)", text(CAudioInDevice::loopbackName("Lautsprecher \xc3\xbc (X)")));
}

class LoopbackDevice : public CAudioInDevice {
public:
    LoopbackDevice() : CAudioInDevice("Speakers (Null Output)", true, 2) {}
};

TEST(AudioLoopbackTest, TheDefaultLoopbackDeviceSaysSo) {
    P<LoopbackDevice> device = make<LoopbackDevice>();
    EXPECT_TRUE(device->isLoopback());
    const std::string description = text(device->toString());
    EXPECT_EQ(" [LOOPBACK] [DEFAULT]", description.substr(description.size() - 21)) << description;
    EXPECT_EQ("Speakers (Loopback)", text(device->getName()));
}

} // namespace
