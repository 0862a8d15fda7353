#include "audiotools/audiotools.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

class CLibrary {
public:
    CLibrary() {
        char path[PATH_MAX] = {};
        const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length > 0)
            m_path = (fs::path(std::string(path, size_t(length))).parent_path() / "audiotools.so").string();
        m_handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~CLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    template <class F> F get(const char* name) { return reinterpret_cast<F>(dlsym(m_handle, name)); }
    bool loaded() const { return m_handle != nullptr; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    void* m_handle = nullptr;
};

bool run(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(AudioToolsTest, TheLibraryExportsItsThreeFunctionsOnly) {
    CLibrary library;
    ASSERT_TRUE(library.loaded()) << library.path();
    auto convert = library.get<audiotools::FConvertDeltaDBValue>("convertDeltaDBValue");
    ASSERT_NE(convert, nullptr);
    EXPECT_DOUBLE_EQ(convert(0.0), 32767.0);
    EXPECT_NEAR(convert(20.0), 327670.0, 1e-6);
    EXPECT_NEAR(convert(20.0 * std::log10(2.0)), 65534.0, 1e-6);
    EXPECT_NE(library.get<audiotools::FCreateEqualizer>("createEqualizer"), nullptr);
    EXPECT_NE(library.get<audiotools::FCreateNormalizeAnalysator>("createNormalizeAnalysator"), nullptr);

    const std::string out = fs::temp_directory_path() / ("audiotools-nm-" + std::to_string(getpid()));
    if (run({"nm", "-D", "--defined-only", library.path()}, out)) {
        const std::string symbols = readText(out);
        int exported = 0;
        for (size_t at = symbols.find(" T "); at != std::string::npos; at = symbols.find(" T ", at + 1))
            ++exported;
        EXPECT_EQ(exported, 3) << symbols;
    }
    fs::remove(out);
}

TEST(AudioToolsTest, TheLevelIsEbuLoudnessPlus107) {
    CLibrary library;
    ASSERT_TRUE(library.loaded());
    audiotools::INormalizeAnalysator* analysator =
        library.get<audiotools::FCreateNormalizeAnalysator>("createNormalizeAnalysator")();
    EXPECT_NE(analysator->init(2, 3, 44100), 0);
    ASSERT_EQ(analysator->init(2, 2, 44100), 0);
    EXPECT_TRUE(std::isinf(analysator->getLevel()));
    // -20 dBFS, 1 kHz, in both channels.
    std::vector<int16_t> samples(size_t(44100) * 2 * 5);
    for (size_t f = 0; f < samples.size() / 2; ++f)
        samples[2 * f] = samples[2 * f + 1] = int16_t(std::lround(3276.7 * std::sin(2 * M_PI * 1000 * double(f) / 44100)));
    // An odd start inside the block must not matter.
    std::vector<uint8_t> bytes(samples.size() * 2 + 1);
    std::memcpy(bytes.data() + 1, samples.data(), samples.size() * 2);
    ASSERT_EQ(analysator->analyse(bytes.data() + 1, int(samples.size() * 2)), 0);
    const double level = analysator->getLevel();
    analysator->destroy();

    const std::string folder = fs::temp_directory_path() / ("audiotools-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string raw = folder + "/tone.raw", log = folder + "/log.txt";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()), long(samples.size() * 2));
    if (!run({"ffmpeg", "-hide_banner", "-nostats", "-f", "s16le", "-ar", "44100", "-ac", "2", "-i", raw, "-af",
              "ebur128", "-f", "null", "-"},
             log)) {
        fs::remove_all(folder);
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    const std::string text = readText(log);
    fs::remove_all(folder);
    const size_t at = text.find("I:", text.find("Integrated loudness:"));
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NEAR(level, std::stod(text.substr(at + 2)) + 107.0, 0.1);
}

TEST(AudioToolsTest, TheFlatEqualizerLeavesAudioAlone) {
    CLibrary library;
    ASSERT_TRUE(library.loaded());
    audiotools::IEqualizer* equalizer = library.get<audiotools::FCreateEqualizer>("createEqualizer")();
    EXPECT_NE(equalizer->init(0, 2, 44100), 0);
    ASSERT_EQ(equalizer->init(2, 2, 44100), 0);
    for (int preset : {0, 7, -1}) {
        equalizer->selectPreset(preset);
        std::vector<int16_t> samples = {1, -1, 32767, -32768, 1000, 2000};
        const std::vector<int16_t> original = samples;
        equalizer->process(samples.data(), int(samples.size() * 2));
        EXPECT_EQ(samples, original) << preset;
    }
    equalizer->release(1);
}
