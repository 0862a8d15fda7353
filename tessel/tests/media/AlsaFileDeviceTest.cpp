// The audio devices against ALSA itself: a private configuration with the file plug-in
// over the null device, so that nothing reaches a sound card.
#include "FakePortAudio.h"

#include "tessel/CObject.h"
#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CVolumeHelper.h"
#include "tessel/media/win32/CPortaudioException.h"
#include "tessel/media/win32/CSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace tessel;
using namespace tessel::media;
using namespace tessel::media::win32;
using mediatest::text;
namespace fs = std::filesystem;

namespace {

bool runTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class Collector : public CObject, public virtual IAudioInDeviceListener {
public:
    bool onAudioData(const void* data, int32_t size) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (data)
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    }
    void onVolume(CVolumeInfo* volume) override {
        std::lock_guard<std::mutex> lock(mutex);
        maxLevel = std::max(maxLevel, volume->getLeftLevel());
        ++levelCalls;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes.size();
    }

    std::mutex mutex;
    std::vector<uint8_t> bytes;
    double maxLevel = 0.0;
    int levelCalls = 0;
};

class AlsaFileDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessel-media-alsa-" + std::to_string(getpid()));
        fs::create_directories(dir);
        tone = dir / "tone.raw";
        if (!runTool({"sox", "-n", "-r", "44100", "-b", "16", "-c", "2", "-e", "signed-integer", "-t", "raw",
                      tone.string(), "synth", "2", "sine", "1000", "vol", "0.5"}))
            GTEST_SKIP() << "sox cannot make the tone";
        output = dir / "out.raw";
        std::ofstream conf(dir / "asound.conf");
        conf << "pcm.tesselnull { type null }\n"
             << "pcm.tesselout { type file slave.pcm \"tesselnull\" file \"" << output.string()
             << "\" format \"raw\" }\n"
             << "pcm.tesselin { type file slave.pcm \"tesselnull\" file \"/dev/null\" infile \"" << tone.string()
             << "\" format \"raw\" }\n";
        conf.close();
        // Only this configuration: no card and no sound server is asked.
        setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + (dir / "asound.conf").string()).c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        try {
            system = make<CSystem>();
        } catch (const CPortaudioException& e) {
            GTEST_SKIP() << text(e.getMessage());
        }
    }
    void TearDown() override {
        system = nullptr;
        unsetenv("ALSA_CONFIG_PATH");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    template <class T> P<T> find(IArray* devices, const char* name) {
        for (int32_t i = 0; i < devices->getSize(); ++i) {
            auto* device = dynamic_cast<T*>(devices->get(i));
            if (device && text(device->getName()) == name)
                return P<T>(device);
        }
        return nullptr;
    }

    fs::path dir;
    fs::path tone;
    fs::path output;
    P<CSystem> system;
};

TEST_F(AlsaFileDeviceTest, PlayedBytesLandInTheFileUnchanged) {
    P<IAudioOutDevice> device = find<IAudioOutDevice>(system->getAudioOutDevices().get(), "tesselout");
    if (!device)
        GTEST_SKIP() << "PortAudio does not list the file PCM";
    EXPECT_EQ(AUDIO_HOST_API_ALSA, dynamic_cast<IWin32AudioDevice*>(device.get())->getHostApi());
    // No probe here: ALSA's null device takes any buffer size, and each probe of the file PCM
    // over it allocates hundreds of megabytes.
    const std::vector<uint8_t> data = readAll(tone);
    ASSERT_EQ(size_t(2 * 44100 * 4), data.size());
    const std::vector<uint8_t> half(data.begin(), data.begin() + 44100 * 2);
    device->open(make<CAudioFormat>(44100, 16, 2).get());
    device->write(half.data(), int32_t(half.size()));
    device->play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->getBufferedSize() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, device->getBufferedSize());
    device->stop();
    device->close();
    const std::vector<uint8_t> written = readAll(output);
    auto at = std::search(written.begin(), written.end(), half.begin(), half.end());
    EXPECT_NE(written.end(), at) << written.size() << " bytes in the file";
}

TEST_F(AlsaFileDeviceTest, ACaptureFedByAToneReachesTheListeners) {
    P<IAudioInDevice> device = find<IAudioInDevice>(system->getAudioInDevices().get(), "tesselin");
    if (!device)
        GTEST_SKIP() << "PortAudio does not list the capture PCM";
    P<Collector> collector = make<Collector>();
    device->addOwnedListener(collector.get());
    device->open(make<CAudioFormat>(44100, 16, 2).get());
    device->start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (collector->size() < 44100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device->stop();
    device->close();
    device->removeListener(collector.get());
    ASSERT_GE(collector->bytes.size(), size_t(44100));
    EXPECT_GT(collector->levelCalls, 0);
    EXPECT_NEAR(0.5, collector->maxLevel, 0.05);
    // The recorded bytes are the tone's.
    const std::vector<uint8_t> data = readAll(tone);
    const std::vector<uint8_t> head(collector->bytes.begin(), collector->bytes.begin() + 4096);
    EXPECT_NE(data.end(), std::search(data.begin(), data.end(), head.begin(), head.end()));
}

} // namespace
