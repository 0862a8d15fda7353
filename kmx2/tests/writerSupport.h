#pragma once

// Helpers of the converter and writer tests: a scratch folder, standard tools run without a
// shell, and PCM made in the test.

#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/audio/CKMXContextAudio.h"
#include "tessel/CMemoryBlock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace kmx2test {

namespace fs = std::filesystem;

// Runs a program with its output in `output` (stdout and stderr); true when it exits with 0.
inline bool runTool(const std::vector<std::string>& arguments, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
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

inline bool haveTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= paths.size()) {
        const size_t end = paths.find(':', start);
        const std::string folder = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

inline std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const fs::path& path) {
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A scratch folder, removed with its content.
class CScratch {
public:
    CScratch() {
        char pattern[] = "/tmp/kmx2-writers-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~CScratch() {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    fs::path file(const std::string& name) const { return m_path / name; }
    static std::string uri(const fs::path& path) { return "file://" + path.string(); }

private:
    fs::path m_path;
};

// Interleaved 16-bit samples as a chunk stamped `time`.
inline tessel::P<kmx2::audio::IAudioChunk> chunkOf(const void* data, size_t bytes, double time = 0.0) {
    tessel::P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(bytes));
    if (bytes)
        std::memcpy(block->getData(), data, bytes);
    return tessel::make<kmx2::audio::CAudioChunk>(time, block.get());
}

inline tessel::P<kmx2::audio::IAudioChunk> chunkOf(const std::vector<int16_t>& samples, double time = 0.0) {
    return chunkOf(samples.data(), samples.size() * 2, time);
}

// `frames` frames of a sine per channel (channel c at frequency × (c + 1)), peak `amplitude`.
inline std::vector<int16_t> sine(int32_t rate, int32_t channels, int32_t frames, double frequency,
                                 double amplitude = 12000.0, int64_t offset = 0) {
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c)
            samples[size_t(f) * size_t(channels) + size_t(c)] = int16_t(
                std::lround(amplitude * std::sin(2.0 * M_PI * frequency * (c + 1) * double(f + offset) / rate)));
    return samples;
}

// The frequency of a mono signal from its rising zero crossings.
inline double measuredFrequency(const int16_t* samples, size_t count, int32_t rate) {
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = 1; i < count; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    if (crossings < 2)
        return 0.0;
    return double(crossings - 1) * rate / double(last - first);
}

inline uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

inline uint16_t le16(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

// One page of an Ogg stream.
struct OggPage {
    uint8_t flags = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    // The packets that end on this page, and whether the last one goes on.
    std::vector<std::vector<uint8_t>> packets;
};

// The pages of an Ogg file, packets joined across pages.
inline std::vector<OggPage> oggPages(const std::vector<uint8_t>& file) {
    std::vector<OggPage> pages;
    std::vector<uint8_t> partial;
    size_t at = 0;
    while (at + 27 <= file.size() && std::memcmp(&file[at], "OggS", 4) == 0) {
        OggPage page;
        page.flags = file[at + 5];
        page.granule = int64_t(uint64_t(le32(file, at + 6)) | uint64_t(le32(file, at + 10)) << 32);
        page.serial = le32(file, at + 14);
        page.sequence = le32(file, at + 18);
        const size_t segments = file[at + 26];
        size_t body = at + 27 + segments;
        for (size_t s = 0; s < segments && body <= file.size(); ++s) {
            const size_t length = file[at + 27 + s];
            partial.insert(partial.end(), file.begin() + long(body), file.begin() + long(std::min(body + length, file.size())));
            body += length;
            if (length < 255) {
                page.packets.push_back(partial);
                partial.clear();
            }
        }
        pages.push_back(page);
        at = body;
    }
    return pages;
}

} // namespace kmx2test
