// A loopback device against a private sound server with a null sink: what a player plays
// into the sink comes back from its monitor.
#include "FakePortAudio.h"

#include "tessel/CObject.h"
#include "tessel/media/CAudioFormat.h"
#include "tessel/media/CVolumeHelper.h"
#include "tessel/media/win32/CPulseLoopbackDevice.h"
#include "tessel/media/win32/PulseMonitors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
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

pid_t spawnTool(std::vector<std::string> args, const fs::path& errorFile = fs::path()) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool waitTool(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Collector : public CObject, public virtual IAudioInDeviceListener {
public:
    bool onAudioData(const void* data, int32_t size) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (data)
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    }
    void onVolume(CVolumeInfo*) override { ++levelCalls; }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes.size();
    }
    std::mutex mutex;
    std::vector<uint8_t> bytes;
    std::atomic<int> levelCalls{0};
};

class PulseLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessel-media-pulse-" + std::to_string(getpid()));
        fs::create_directories(dir / "run");
        chmod((dir / "run").c_str(), 0700);
        const fs::path socket = dir / "run" / "native";
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (dir / "run").c_str(), 1);
        setenv("PULSE_STATE_PATH", (dir / "state").c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
        server = spawnTool({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                            "--disable-shm=yes", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket.string(),
                            "-L", "module-null-sink sink_name=tesselsink sink_properties=device.description=Speakers(Test)"},
                           dir / "server.log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server > 0 && std::chrono::steady_clock::now() < deadline) {
            for (const PulseMonitor& monitor : listPulseMonitors())
                if (monitor.sourceName == "tesselsink.monitor")
                    return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        GTEST_SKIP() << "no private sound server";
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        unsetenv("PULSE_SERVER");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    pid_t server = -1;
};

TEST_F(PulseLoopbackTest, TheMonitorRecordsWhatThePlayerPlays) {
    const fs::path tone = dir / "tone.raw";
    ASSERT_TRUE(waitTool(spawnTool({"sox", "-n", "-r", "44100", "-b", "16", "-c", "2", "-e", "signed-integer", "-t",
                                    "raw", tone.string(), "synth", "2", "sine", "1000", "vol", "0.5"})));
    PulseMonitor found;
    for (const PulseMonitor& monitor : listPulseMonitors())
        if (monitor.sourceName == "tesselsink.monitor")
            found = monitor;
    EXPECT_TRUE(found.isDefault);
    P<CPulseLoopbackDevice> device = make<CPulseLoopbackDevice>(found);
    EXPECT_EQ("Speakers (Loopback)", text(device->getName()));
    P<Collector> collector = make<Collector>();
    device->addOwnedListener(collector.get());
    device->open(make<CAudioFormat>(44100, 16, 2).get());
    ASSERT_TRUE(device->isOpen());
    device->start();
    const pid_t player = spawnTool({"paplay", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                                    "--device=tesselsink", tone.string()});
    EXPECT_TRUE(waitTool(player));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (collector->size() < size_t(3 * 44100 * 4) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(device->getPosition(), 0.5);
    device->close();
    EXPECT_FALSE(device->isOpen());
    device->removeListener(collector.get());
    EXPECT_GT(collector->levelCalls.load(), 0);

    // Half a second from where the tone begins, measured by sox.
    std::vector<uint8_t>& bytes = collector->bytes;
    size_t start = 0;
    while (start + 4 <= bytes.size() && bytes[start] == 0 && bytes[start + 1] == 0)
        start += 2;
    start -= start % 4;
    ASSERT_GE(bytes.size(), start + 44100 * 2) << "too little of the tone recorded";
    const fs::path capture = dir / "capture.raw";
    std::ofstream(capture, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data() + start), 44100 * 2);
    const fs::path stat = dir / "stat.txt";
    ASSERT_TRUE(waitTool(spawnTool({"sox", "-t", "raw", "-r", "44100", "-b", "16", "-c", "2", "-e", "signed-integer",
                                    capture.string(), "-n", "stat"},
                                   stat)));
    std::ifstream in(stat);
    std::string line;
    double rms = -1.0;
    while (std::getline(in, line))
        if (line.rfind("RMS     amplitude:", 0) == 0)
            rms = std::stod(line.substr(18));
    EXPECT_NEAR(0.3535, rms, 0.05); // a sine at half scale
}

} // namespace
