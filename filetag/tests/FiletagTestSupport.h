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

#include "testsupport/Files.h"
#include "testsupport/Run.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace filetagtest {

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("filetag-") {}
};

using testsupport::fileURI;
using testsupport::readBytes;
using testsupport::utf8;
using testsupport::writeBytes;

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
    const int status = testsupport::runToFile(arguments, outPath, true);
    if (output)
        *output = readBytes(outPath);
    return status;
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
