#include "FakePortAudio.h"

#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/CNullAudioOutDevice.h"
#include "tessel/media/win32/CAudioInDevice.h"
#include "tessel/media/win32/CAudioOutDevice.h"
#include "tessel/media/win32/CPortaudioException.h"
#include "tessel/media/win32/CSystem.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::media;
using namespace tessel::media::win32;
using mediatest::text;

namespace {

TEST(AudioSystemTest, DefaultsFromTwoHostApis) {
    mediatest::FakePortAudio fake;
    const PaHostApiIndex alsa = fake.addHostApi(paALSA, 1, 1);
    const PaHostApiIndex oss = fake.addHostApi(paOSS, 2, 2);
    const PaHostApiIndex jack = fake.addHostApi(paJACK, 3, 3);
    fake.addDevice({"hw", alsa, 2, 2});
    fake.addDevice({"default", alsa, 2, 2});
    fake.addDevice({"/dev/dsp", oss, 2, 2});
    fake.addDevice({"system", jack, 2, 2});
    P<CSystem> system = make<CSystem>();
    P<IArray> outs = system->getAudioOutDevices();
    ASSERT_EQ(3, outs->getSize()); // the device of an unknown host API is left out
    EXPECT_EQ(3, dynamic_cast<IAudioDevice*>(outs->get(2))->getDeviceIndex());
    EXPECT_EQ(outs.get(), system->getAudioOutDevices().get());
    EXPECT_EQ(3, system->getAudioInDevices()->getSize());
    // Output: the first default by index; input: the last.
    EXPECT_EQ(1, system->getDefaultAudioOutDevice(true)->getDeviceIndex());
    EXPECT_EQ(3, system->getDefaultAudioInDevice()->getDeviceIndex());
    EXPECT_FALSE(system->getDefaultLoopbackDevice());
    auto* out = dynamic_cast<CAudioOutDevice*>(outs->get(1));
    EXPECT_EQ("ID: 1 - default (Max. channels: 2 API: ALSA) [DEFAULT]", text(out->toString()));
    EXPECT_EQ("ID: 3 - system (Max. channels: 2 API: JACK) [DEFAULT]",
              text(system->getDefaultAudioInDevice()->toString()));
    EXPECT_EQ("ID: 0 - hw (Max. channels: 2 API: ALSA)", text(outs->get(0)->toString()));

    // After a refresh the devices are new objects.
    P<IBase> before(outs->get(0));
    system->refresh();
    EXPECT_EQ(2, fake.initializeCalls);
    EXPECT_NE(before.get(), system->getAudioOutDevices()->get(0));
}

TEST(AudioSystemTest, ADefaultWithoutFormatsIsNeverChosen) {
    mediatest::FakePortAudio fake;
    const PaHostApiIndex alsa = fake.addHostApi(paALSA, 0, 0);
    const PaHostApiIndex jack = fake.addHostApi(paJACK, 1, 1);
    fake.addDevice({"silent", alsa, 2, 2});
    fake.addDevice({"system", jack, 2, 2});
    fake.supports = [](const PaStreamParameters& p, double rate) { return p.device == 1 && rate == 48000; };
    P<CSystem> system = make<CSystem>();
    EXPECT_EQ(1, system->getDefaultAudioOutDevice(false)->getDeviceIndex());
    EXPECT_EQ(1, system->getDefaultAudioInDevice()->getDeviceIndex());
    fake.supports = [](const PaStreamParameters&, double) { return false; };
    system->refresh();
    EXPECT_FALSE(system->getDefaultAudioOutDevice(false));
    EXPECT_FALSE(system->getDefaultAudioInDevice());
}

TEST(AudioSystemTest, MonitorsOfTheSoundServerAreLoopbackDevices) {
    mediatest::FakePortAudio fake;
    const PaHostApiIndex alsa = fake.addHostApi(paALSA, 0, 0);
    fake.addDevice({"default", alsa, 2, 2});
    fake.monitors = {{"hdmi.monitor", "HDMI (Digital Stereo)", false, 2},
                     {"speakers.monitor", "Speakers (Built-in Audio)", true, 2},
                     {"null.monitor", "Monitor", false, 6}};
    P<CSystem> system = make<CSystem>();
    P<IArray> ins = system->getAudioInDevices();
    ASSERT_EQ(4, ins->getSize());
    P<IAudioInDevice> loopback = system->getDefaultLoopbackDevice();
    ASSERT_TRUE(loopback);
    EXPECT_EQ("Speakers (Loopback)", text(loopback->getName()));
    EXPECT_EQ("ID: -1 - Speakers (Loopback) (Max. channels: 2 API: ALSA) [LOOPBACK] [DEFAULT]",
              text(loopback->toString()));
    EXPECT_EQ("Monitor", text(dynamic_cast<IAudioDevice*>(ins->get(3))->getName()));
    // The loopback device does not count as the default input.
    EXPECT_EQ(0, system->getDefaultAudioInDevice()->getDeviceIndex());
    EXPECT_THROW(loopback->open(make<CAudioFormat>(44100, 8, 2).get()), CMediaException);
}

TEST(AudioSystemTest, WithoutDevicesTheNullDeviceStandsIn) {
    mediatest::FakePortAudio fake;
    P<CSystem> system = make<CSystem>();
    EXPECT_EQ(0, system->getAudioOutDevices()->getSize());
    EXPECT_EQ(0, system->getAudioInDevices()->getSize());
    EXPECT_FALSE(system->getDefaultAudioInDevice());
    EXPECT_FALSE(system->getDefaultLoopbackDevice());
    EXPECT_FALSE(system->getDefaultAudioOutDevice(false));
    P<IAudioOutDevice> null = system->getDefaultAudioOutDevice(true);
    ASSERT_TRUE(dynamic_cast<CNullAudioOutDevice*>(null.get()));
    EXPECT_EQ("Sample Rate: 44100 Channel: 2 Bits: 16", text(null->getFormat()->toString()));
}

TEST(AudioSystemTest, FailuresOfPortAudio) {
    mediatest::FakePortAudio fake;
    const PaDeviceIndex count = paNotInitialized;
    fake.deviceCount = &count;
    P<CSystem> system = make<CSystem>();
    EXPECT_THROW(system->getAudioOutDevices(), CPortaudioException);
    const PaDeviceIndex none = -1;
    fake.deviceCount = &none;
    EXPECT_EQ(0, system->getAudioOutDevices()->getSize());
    fake.initializeResult = paInsufficientMemory;
    EXPECT_THROW(make<CSystem>(), CPortaudioException);
}

TEST(AudioSystemTest, RealPortAudioListsWhatItHas) {
    // Whatever this machine has: the lists come and the null device stands in without a default.
    P<CSystem> system;
    try {
        system = make<CSystem>();
    } catch (const CPortaudioException& e) {
        GTEST_SKIP() << text(e.getMessage());
    }
    P<IArray> outs = system->getAudioOutDevices();
    for (int32_t i = 0; i < outs->getSize(); ++i)
        EXPECT_NE(nullptr, dynamic_cast<CAudioOutDevice*>(outs->get(i)));
    EXPECT_TRUE(system->getDefaultAudioOutDevice(true));
}

} // namespace
