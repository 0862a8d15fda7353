#pragma once

#include "filetag/CFileTagFactory.h"
#include "filetag/ICoverArtFileTag.h"

#include "tessel/CMemoryBlock.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace filetagtest {

// A private folder for one test, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "filetag-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string path() const { return m_path.string(); }
    // The names of the folder's entries.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline tessel::P<tessel::IURI> fileURI(const std::string& path) {
    return tessel::make<tessel::CURI>(tessel::String(u"file"), tessel::fromUTF8(path.c_str()), tessel::String(u""),
                                      tessel::String(), tessel::String(), tessel::String(), tessel::String());
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string utf8(const tessel::String& text) {
    tessel::String converted = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()), size_t(converted->getByteLength()));
}

inline tessel::String text(const std::string& utf8Text) {
    return tessel::fromUTF8(utf8Text.data(), int32_t(utf8Text.size()));
}

inline tessel::P<tessel::IMemoryBlock> block(const std::string& bytes) {
    return tessel::make<tessel::CMemoryBlock>(int32_t(bytes.size()), bytes.data());
}

inline std::string bytesOf(tessel::IMemoryBlock* data) {
    return data ? std::string(reinterpret_cast<const char*>(data->getData()), size_t(data->getSize())) : std::string();
}

// Runs a program with its arguments; its exit status, its standard output in `output`.
inline int run(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    TempFolder scratch;
    std::string outPath = scratch.file("out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = readBytes(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool haveTool(const std::string& name) {
    return run({"sh", "-c", "command -v \"$0\"", name}) == 0;
}

#define REQUIRE_TOOLS(...)                                                                                             \
    for (const char* tool : {__VA_ARGS__}) {                                                                           \
        if (!filetagtest::haveTool(tool))                                                                              \
            GTEST_SKIP() << tool << " is not installed";                                                               \
    }

// Python with mutagen: runs the script with the arguments; its output.
inline std::string mutagen(const std::string& script, const std::vector<std::string>& arguments) {
    // Debian's own interpreter, which has the python3-mutagen package.
    std::vector<std::string> command = {"/usr/bin/python3", "-c", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string out;
    int rc = run(command, &out);
    EXPECT_EQ(rc, 0) << "python3 failed: " << script;
    return out;
}

inline std::string codecFor(const std::string& extension) {
    if (extension == ".mp3")
        return "libmp3lame";
    if (extension == ".wma" || extension == ".asf")
        return "wmav2";
    if (extension == ".wav")
        return "pcm_s16le";
    if (extension == ".flac")
        return "flac";
    if (extension == ".ogg")
        return "libvorbis";
    if (extension == ".opus")
        return "libopus";
    return "aac";
}

// A fifth of a second of silence in the container of the extension, tagged by ffmpeg.
inline void makeAudio(const std::string& path, const std::vector<std::pair<std::string, std::string>>& metadata = {},
                      const std::string& extraFormat = "") {
    std::string extension = std::filesystem::path(path).extension().string();
    std::vector<std::string> command = {"ffmpeg", "-v",  "error", "-f",  "lavfi", "-i", "anullsrc=r=48000:cl=mono",
                                        "-t",     "0.2", "-c:a",  codecFor(extension)};
    for (const auto& [key, value] : metadata) {
        command.push_back("-metadata");
        command.push_back(key + "=" + value);
    }
    if (!extraFormat.empty()) {
        command.push_back("-f");
        command.push_back(extraFormat);
    }
    command.push_back("-y");
    command.push_back(path);
    ASSERT_EQ(run(command), 0) << "ffmpeg could not make " << path;
}

// A Monkey's Audio file as far as tags go: Debian has no encoder, so a bare "MAC " header,
// then an APEv2 tag from mutagen with the items given.
inline void makeApe(const std::string& path, const std::vector<std::pair<std::string, std::string>>& items = {}) {
    std::string header("MAC \x96\x0f\x00\x00", 8);
    header.append(120, '\0');
    writeBytes(path, header);
    std::vector<std::string> arguments = {path};
    for (const auto& [key, value] : items) {
        arguments.push_back(key);
        arguments.push_back(value);
    }
    mutagen("import sys\n"
            "from mutagen.apev2 import APEv2\n"
            "t = APEv2()\n"
            "a = sys.argv[2:]\n"
            "for k, v in zip(a[0::2], a[1::2]):\n"
            "    t[k] = v\n"
            "t.save(sys.argv[1])\n",
            arguments);
}

// Pictures made by ffmpeg: an 8 x 8 JFIF JPEG and a PNG.
inline std::string makeJpeg(const TempFolder& folder) {
    std::string path = folder.file("cover.jpg");
    EXPECT_EQ(run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=red:s=8x8", "-frames:v", "1", "-y", path}), 0);
    return readBytes(path);
}

inline std::string makePng(const TempFolder& folder) {
    std::string path = folder.file("cover.png");
    EXPECT_EQ(run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=8x8", "-frames:v", "1", "-y", path}),
              0);
    return readBytes(path);
}

inline tessel::P<filetag::IFileTag> openTag(const std::string& path) {
    return filetag::getFileTagFactory()->create(*fileURI(path));
}

inline tessel::P<filetag::ICoverArtFileTag> openPictureTag(const std::string& path) {
    tessel::P<filetag::IFileTag> tag = openTag(path);
    return tessel::P<filetag::ICoverArtFileTag>(dynamic_cast<filetag::ICoverArtFileTag*>(tag.get()));
}

} // namespace filetagtest
