#include "imageFixtures.h"

#include "orix2/orix2.h"
#include "orix2/orix2Test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

using namespace orix2test;

namespace {

// A handle released at the end of the scope.
class CHandle {
public:
    explicit CHandle(ORIX_HANDLE handle = nullptr) : m_handle(handle) {}
    ~CHandle() {
        if (m_handle)
            ORIX_Release(m_handle);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    ORIX_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    ORIX_HANDLE m_handle;
};

std::u16string wide(const std::string& text) {
    std::u16string result;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        size_t length = 1;
        if (c >= 0xF0)
            code = c & 0x07, length = 4;
        else if (c >= 0xE0)
            code = c & 0x0F, length = 3;
        else if (c >= 0xC0)
            code = c & 0x1F, length = 2;
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(char16_t(0xD800 + (code >> 10)));
            result.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(char16_t(code));
        }
        i += length;
    }
    return result;
}

std::string narrow(const char16_t* text) {
    std::string result;
    if (!text)
        return result;
    for (; *text; ++text) {
        char32_t code = *text;
        if (code >= 0xD800 && code <= 0xDBFF && text[1]) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (code < 0x80) {
            result.push_back(char(code));
        } else if (code < 0x800) {
            result.push_back(char(0xC0 | (code >> 6)));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(char(0xE0 | (code >> 12)));
            result.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else {
            result.push_back(char(0xF0 | (code >> 18)));
            result.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

ORIX_HANDLE library() {
    static ORIX_HANDLE handle = ORIX_Initialize(11, 0);
    return handle;
}

// The virtual disc of an image, or none; `accepted` tells what the project said.
ORIX_HANDLE openDisc(const std::string& path, int32_t* accepted = nullptr, int32_t* error = nullptr) {
    CHandle project(ORIX_CreateDiscImageProject2(library()));
    if (!project)
        return nullptr;
    const int32_t result = ORIX_ProjectSetSourceDiscImageFileW(project.get(), wide(path).c_str());
    if (accepted)
        *accepted = result;
    if (error)
        *error = ORIX_GetLastError();
    return ORIX_ProjectGetVirtualDisc(project.get());
}

// Every path of the data component, as isoinfo -f prints them.
std::vector<std::string> listTree(ORIX_HANDLE disc) {
    std::vector<std::string> paths;
    std::function<void(ORIX_HANDLE)> walk = [&](ORIX_HANDLE cursor) {
        while (ORIX_DataCursorNext(cursor) == 1) {
            std::string path = "/" + narrow(ORIX_DataCursorGetDiscPathW(cursor));
            if (ORIX_DataCursorIsFolder(cursor) == 1) {
                EXPECT_EQ('/', path.back());
                paths.push_back(path.substr(0, path.size() - 1));
                CHandle sub(ORIX_DataCursorCreateSubCursor(cursor));
                EXPECT_TRUE(sub);
                if (sub)
                    walk(sub.get());
            } else {
                paths.push_back(path);
            }
        }
    };
    CHandle root(ORIX_DiscDataCreateCursorW(disc, u"/"));
    if (root)
        walk(root.get());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> isoinfoList(const std::string& image, bool joliet) {
        // isoinfo knows no UTF-8: Joliet names come as Latin-1, which the sample names fit.
    std::vector<std::string> arguments = {"isoinfo", "-f", "-i", image};
    if (joliet) {
        arguments.push_back("-J");
        arguments.push_back("-j");
        arguments.push_back("iso8859-1");
    }
    std::string output;
    EXPECT_EQ(0, runProgram(arguments, &output));
    std::vector<std::string> paths;
    std::stringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const size_t version = line.rfind(";1");
        if (version != std::string::npos && version + 2 == line.size())
            line.erase(version);
        if (!line.empty() && line.back() == '.')
            line.pop_back();
        std::string utf8;
        for (unsigned char c : line) {
            if (c < 0x80) {
                utf8.push_back(char(c));
            } else {
                utf8.push_back(char(0xC0 | (c >> 6)));
                utf8.push_back(char(0x80 | (c & 0x3F)));
            }
        }
        paths.push_back(utf8);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A cursor standing on the entry of a path such as "a/b.txt".
ORIX_HANDLE cursorOn(ORIX_HANDLE disc, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    ORIX_HANDLE cursor = ORIX_DiscDataCreateCursorW(disc, wide(folder).c_str());
    if (!cursor)
        return nullptr;
    while (ORIX_DataCursorNext(cursor) == 1)
        if (narrow(ORIX_DataCursorGetNameW(cursor)) == name)
            return cursor;
    ORIX_Release(cursor);
    return nullptr;
}

// The bytes of a file of the disc, read through its data stream in pieces of `piece`.
bool readEntry(ORIX_HANDLE disc, const std::string& path, std::string& data, int64_t piece = 65536) {
    CHandle cursor(cursorOn(disc, path));
    if (!cursor)
        return false;
    CHandle stream(ORIX_CreateDataStreamFromURIW(library(), ORIX_DataCursorGetFileSourceURIW(cursor.get()), 0));
    if (!stream || ORIX_DataStreamPrepare(stream.get()) != 1 || ORIX_DataStreamOpen(stream.get()) != 1)
        return false;
    data.clear();
    std::vector<char> buffer(static_cast<size_t>(piece));
    while (ORIX_DataStreamIsEndOfStream(stream.get()) != 1) {
        int64_t done = -1;
        if (ORIX_DataStreamRead(stream.get(), buffer.data(), piece, &done) != 1 || done <= 0)
            return false;
        data.append(buffer.data(), size_t(done));
    }
    return ORIX_DataStreamGetLength(stream.get()) == int64_t(data.size());
}

const std::vector<std::string> kSampleFiles = {"a/b.txt", "a/c/deep.bin", "readme.txt", "Gr\xC3\xBC\xC3\x9F" "e.txt",
                                               "empty.dat", "folder with spaces/x.txt"};

std::vector<std::string> sortedPaths(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

TEST(Orix2Library, InitialisesForVersionsUpToEleven) {
    struct SCase {
        int32_t version;
        int32_t flags;
        bool accepted;
        int32_t error;
    };
    for (const SCase& c : {SCase{0, 0, true, 0}, SCase{11, 0, true, 0}, SCase{12, 0, false, 2},
                           SCase{-1, 0, false, 2}, SCase{11, 1, false, 4}}) {
        CHandle handle(ORIX_Initialize(c.version, c.flags));
        EXPECT_EQ(c.accepted, bool(handle)) << c.version;
        if (!c.accepted) {
            EXPECT_EQ(c.error, ORIX_GetLastError()) << c.version;
        }
    }
}

TEST(Orix2Library, ErrorTextsByCode) {
    EXPECT_EQ("No error occurred.", narrow(ORIX_GetErrorMessageW(0)));
    EXPECT_EQ("Unsupported file or stream format.", narrow(ORIX_GetErrorMessageW(12)));
    EXPECT_EQ("The source disc is lost.", narrow(ORIX_GetErrorMessageW(40)));
    EXPECT_EQ("", narrow(ORIX_GetErrorMessageW(41)));
    EXPECT_EQ("", narrow(ORIX_GetErrorMessageW(-1)));
}

TEST(Orix2Library, WrongHandleKindsAreRefused) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    EXPECT_EQ(nullptr, ORIX_CreateDiscImageProject2(disc.get()));
    EXPECT_EQ(ORIX_ERROR_INVALID_PARAM, ORIX_GetLastError());
    EXPECT_EQ(0, ORIX_DataCursorNext(disc.get()));
    EXPECT_EQ(0, ORIX_DiscGetTrackCount(nullptr));
    EXPECT_EQ(0, ORIX_Release(nullptr));
}

TEST(Orix2Library, HandlesAreCountedUntilTheLastRelease) {
    ASSERT_TRUE(library());
    const int64_t before = orix2LiveHandleCount();
    {
        CHandle disc(openDisc(xorrisoImage()));
        ASSERT_TRUE(disc);
        CHandle cursor(ORIX_DiscDataCreateCursorW(disc.get(), nullptr));
        ASSERT_TRUE(cursor);
        ASSERT_EQ(1, ORIX_DataCursorNext(cursor.get()));
        ORIX_AddRef(cursor.get());
        ORIX_Release(cursor.get());
        EXPECT_EQ(before + 2, orix2LiveHandleCount());
    }
    EXPECT_EQ(before, orix2LiveHandleCount());
}

TEST(Orix2Images, ListingsEqualIsoinfo) {
    if (!haveProgram("isoinfo"))
        GTEST_SKIP() << "isoinfo is missing";
    struct SCase {
        const std::string& image;
        bool joliet;
    };
    for (const SCase& c : {SCase{xorrisoImage(), true}, SCase{genisoImage(), false}, SCase{pycdlibImage(), true}}) {
        if (c.image.empty())
            continue;
        CHandle disc(openDisc(c.image));
        ASSERT_TRUE(disc) << c.image;
        EXPECT_EQ(isoinfoList(c.image, c.joliet), listTree(disc.get())) << c.image;
    }
}

TEST(Orix2Images, JolietNamesComeFirst) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    std::vector<std::string> expected = {"/a", "/a/b.txt", "/a/c", "/a/c/deep.bin", "/empty.dat",
                                         "/folder with spaces", "/folder with spaces/x.txt", "/readme.txt",
                                         "/Gr\xC3\xBC\xC3\x9F" "e.txt"};
    EXPECT_EQ(sortedPaths(expected), listTree(disc.get()));
    EXPECT_EQ("SAMPLE", narrow(ORIX_DiscDataGetTitleW(disc.get())));
}

TEST(Orix2Images, PycdlibDeepTreeWithLongNames) {
    if (pycdlibImage().empty())
        GTEST_SKIP() << "pycdlib is missing";
    CHandle disc(openDisc(pycdlibImage()));
    ASSERT_TRUE(disc);
    const std::vector<std::string> paths = listTree(disc.get());
    ASSERT_EQ(13u, paths.size());
    EXPECT_NE(std::string::npos, paths.back().find("/Level 12 with a rather long Joliet folder name/"
                                                   "A file name of sixty-four characters, all of them in Joliet.txt"));
    std::string data;
    ASSERT_TRUE(readEntry(disc.get(), paths.back().substr(1), data));
    EXPECT_EQ("deep data", data);
}

TEST(Orix2Images, FileBytesEqualTheSourceAndXorrisoExtraction) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    const std::string extracted = scratchFolder() + "/extracted";
    ASSERT_EQ(0, runProgram({"xorriso", "-osirrox", "on", "-indev", xorrisoImage(), "-extract", "/", extracted}));
    for (const std::string& file : kSampleFiles) {
        for (int64_t piece : {int64_t(1000), int64_t(65536), int64_t(1) << 20}) {
            std::string data;
            ASSERT_TRUE(readEntry(disc.get(), file, data, piece)) << file;
            EXPECT_EQ(readFile(sampleTree() + "/" + file), data) << file;
            EXPECT_EQ(readFile(extracted + "/" + file), data) << file;
        }
    }
}

TEST(Orix2Images, EntriesHaveSizesTimesAndTypes) {
    const std::string file = sampleTree() + "/readme.txt";
    const struct timeval times[2] = {{981173106, 0}, {981173106, 0}};
    ASSERT_EQ(0, utimes(file.c_str(), times));
    const std::string image = scratchFolder() + "/times.iso";
    ASSERT_EQ(0, runProgram({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-r", "-o", image, sampleTree()}));
    CHandle disc(openDisc(image));
    ASSERT_TRUE(disc);
    CHandle cursor(cursorOn(disc.get(), "readme.txt"));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(1, ORIX_DataCursorIsFile(cursor.get()));
    EXPECT_EQ(0, ORIX_DataCursorIsFolder(cursor.get()));
    EXPECT_EQ(8, ORIX_DataCursorGetSize(cursor.get()));
    EXPECT_EQ((981173106 + 2208988800LL) * 100000000, ORIX_DataCursorGetLastModifiedTime(cursor.get()));
    CHandle folder(cursorOn(disc.get(), "a"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(1, ORIX_DataCursorIsFolder(folder.get()));
    EXPECT_EQ("a/", narrow(ORIX_DataCursorGetDiscPathW(folder.get())));
    EXPECT_EQ("", narrow(ORIX_DataCursorGetFileSourceURIW(folder.get())));
    CHandle sub(ORIX_DataCursorCreateSubCursor(cursor.get()));
    EXPECT_FALSE(sub);
    EXPECT_EQ(ORIX_ERROR_NOT_A_FOLDER, ORIX_GetLastError());
}

TEST(Orix2Images, CursorPathsAndSteps) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    for (const char16_t* path : {u"a/c/", u"/a/c", u"a//c/"}) {
        CHandle cursor(ORIX_DiscDataCreateCursorW(disc.get(), path));
        ASSERT_TRUE(cursor);
        EXPECT_EQ("", narrow(ORIX_DataCursorGetDiscPathW(cursor.get())));
        ASSERT_EQ(1, ORIX_DataCursorNext(cursor.get()));
        EXPECT_EQ("a/c/deep.bin", narrow(ORIX_DataCursorGetDiscPathW(cursor.get())));
        EXPECT_EQ(0, ORIX_DataCursorNext(cursor.get()));
        EXPECT_EQ(0, ORIX_DataCursorNext(cursor.get()));
        EXPECT_EQ("", narrow(ORIX_DataCursorGetDiscPathW(cursor.get())));
        EXPECT_EQ(1, ORIX_DataCursorReset(cursor.get()));
        EXPECT_EQ(1, ORIX_DataCursorNext(cursor.get()));
    }
    EXPECT_EQ(nullptr, ORIX_DiscDataCreateCursorW(disc.get(), u"missing/"));
    EXPECT_EQ(ORIX_ERROR_NOT_FOUND, ORIX_GetLastError());
    EXPECT_EQ(nullptr, ORIX_DiscDataCreateCursorW(disc.get(), u"readme.txt/"));
    EXPECT_EQ(ORIX_ERROR_NOT_A_FOLDER, ORIX_GetLastError());
}

TEST(Orix2Images, ImageDiscFacts) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    EXPECT_EQ(1, ORIX_DiscIsVirtual(disc.get()));
    EXPECT_EQ(0, ORIX_DiscIsEmpty(disc.get()));
    EXPECT_EQ(1, ORIX_DiscGetTrackCount(disc.get()));
    EXPECT_EQ(1, ORIX_DiscGetComponentCount(disc.get()));
    EXPECT_EQ(ORIX_COMPONENT_DATA, ORIX_DiscGetComponentType(disc.get(), 0));
    EXPECT_EQ(0, ORIX_DiscDataGetFreeBytesForFiles(disc.get(), 1, 0));
    EXPECT_EQ(int64_t(std::filesystem::file_size(xorrisoImage())), ORIX_DiscGetCapacityBytes(disc.get()));
    EXPECT_EQ(1, ORIX_DiscGetMediumType(disc.get()));
    EXPECT_DOUBLE_EQ(0.0, ORIX_DiscGetFreeSpaceFraction(disc.get()));
}

TEST(Orix2Images, RefusedFiles) {
    const std::string text = scratchFolder() + "/x.iso";
    writeFile(text, std::string(100000, 'x'));
    const std::string vlm = scratchFolder() + "/x.vlmdisc";
    writeFile(vlm, readFile(xorrisoImage()));
    const std::string badCue = writeCue("bad.cue", "FILE \"nothere.bin\" BINARY\n  TRACK 01 MODE1/2352\n"
                                                   "    INDEX 01 00:00:00\n");
    struct SCase {
        std::string path;
        int32_t error;
    };
    for (const SCase& c : {SCase{text, 12}, SCase{vlm, 12}, SCase{scratchFolder() + "/none.iso", 6},
                           SCase{scratchFolder(), 10}, SCase{badCue, 12}}) {
        CHandle project(ORIX_CreateDiscImageProject2(library()));
        EXPECT_EQ(0, ORIX_ProjectSetSourceDiscImageFileW(project.get(), wide(c.path).c_str())) << c.path;
        EXPECT_EQ(c.error, ORIX_GetLastError()) << c.path;
        EXPECT_EQ(nullptr, ORIX_ProjectGetVirtualDisc(project.get()));
    }
}

namespace {

std::string msf(int64_t frames) {
    char text[16];
    snprintf(text, sizeof(text), "%02d:%02d:%02d", int(frames / 4500), int(frames / 75 % 60), int(frames % 75));
    return text;
}

std::vector<int32_t> componentsOf(ORIX_HANDLE disc) {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < ORIX_DiscGetComponentCount(disc); ++i)
        types.push_back(ORIX_DiscGetComponentType(disc, i));
    return types;
}

// Images of the sample ISO in CUE/BIN form, made once.
struct SCueImages {
    std::string mode1_2048;
    std::string mode1_2352;
    std::string bin2352;
    std::string mixed;
    std::string audio;
    std::string noVolume;
};

const SCueImages& cueImages() {
    static const SCueImages images = [] {
        SCueImages result;
        const std::string folder = scratchFolder();
        result.mode1_2048 = writeCue("iso2048.cue", "FILE \"xorriso.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n"
                                                    "    INDEX 01 00:00:00\r\n");
        result.bin2352 = folder + "/raw.bin";
        writeMode1Bin(xorrisoImage(), result.bin2352);
        result.mode1_2352 =
            writeCue("raw.cue", "FILE \"raw.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
        // Data, then two audio tracks, in one BIN.
        const std::string data = readFile(result.bin2352);
        const int64_t dataFrames = int64_t(data.size() / 2352);
        writeFile(folder + "/mixed.bin", data + audioFrames(300) + audioFrames(200));
        result.mixed = writeCue("mixed.cue", "FILE \"mixed.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                             "  TRACK 02 AUDIO\n    INDEX 01 " + msf(dataFrames) + "\n"
                                             "  TRACK 03 AUDIO\n    INDEX 01 " + msf(dataFrames + 300) + "\n");
        writeFile(folder + "/audio.bin", audioFrames(400) + audioFrames(400) + audioFrames(400));
        result.audio = writeCue("audio.cue", "FILE \"audio.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                             "  TRACK 02 AUDIO\n    INDEX 01 00:05:25\n"
                                             "  TRACK 03 AUDIO\n    INDEX 01 00:10:50\n");
        writeFile(folder + "/zeros.bin", std::string(2048 * 64, '\0'));
        result.noVolume = writeCue("zeros.cue", "FILE \"zeros.bin\" BINARY\n  TRACK 01 MODE1/2048\n"
                                                "    INDEX 01 00:00:00\n");
        return result;
    }();
    return images;
}

} // namespace

TEST(Orix2CueImages, ComponentsOfTracks) {
    struct SCase {
        std::string cue;
        std::vector<int32_t> components;
        int32_t tracks;
    };
    const SCueImages& images = cueImages();
    for (const SCase& c : {SCase{images.mode1_2048, {1}, 1}, SCase{images.mode1_2352, {1}, 1},
                           SCase{images.mixed, {1, 2}, 3}, SCase{images.audio, {2}, 3},
                           SCase{images.noVolume, {}, 1}}) {
        int32_t accepted = 0;
        CHandle disc(openDisc(c.cue, &accepted));
        EXPECT_EQ(1, accepted) << c.cue;
        ASSERT_TRUE(disc) << c.cue;
        EXPECT_EQ(c.components, componentsOf(disc.get())) << c.cue;
        EXPECT_EQ(c.tracks, ORIX_DiscGetTrackCount(disc.get())) << c.cue;
        EXPECT_EQ(c.components.size() > 0 && c.components[0] == 1, ORIX_DiscHasDataComponent(disc.get()) == 1);
        EXPECT_EQ(c.components.size() > 0 && c.components.back() == 2, ORIX_DiscHasAudioComponent(disc.get()) == 1);
        EXPECT_EQ(1, ORIX_DiscIsVirtual(disc.get()));
    }
}

TEST(Orix2CueImages, DataTracksReadLikeTheIso) {
    CHandle iso(openDisc(xorrisoImage()));
    ASSERT_TRUE(iso);
    const std::vector<std::string> expected = listTree(iso.get());
    const SCueImages& images = cueImages();
    for (const std::string& cue : {images.mode1_2048, images.mode1_2352, images.mixed, images.bin2352}) {
        CHandle disc(openDisc(cue));
        ASSERT_TRUE(disc) << cue;
        EXPECT_EQ(expected, listTree(disc.get())) << cue;
        EXPECT_EQ("SAMPLE", narrow(ORIX_DiscDataGetTitleW(disc.get())));
        for (const std::string& file : kSampleFiles) {
            std::string data;
            ASSERT_TRUE(readEntry(disc.get(), file, data, 5000)) << cue << " " << file;
            EXPECT_EQ(readFile(sampleTree() + "/" + file), data) << cue << " " << file;
        }
    }
}

TEST(Orix2CueImages, BchunkTurnsTheBinBackIntoTheIso) {
    if (!haveProgram("bchunk"))
        GTEST_SKIP() << "bchunk is missing";
    const std::string base = scratchFolder() + "/bchunk";
    ASSERT_EQ(0, runProgram({"bchunk", cueImages().bin2352, cueImages().mode1_2352, base}));
    EXPECT_TRUE(readFile(base + "01.iso") == readFile(xorrisoImage()));
}

TEST(Orix2CueImages, SheetFilesStayBesideTheSheet) {
    const std::string folder = scratchFolder() + "/sheets";
    std::filesystem::create_directories(folder + "/inner");
    writeFile(scratchFolder() + "/outside.bin", readFile(cueImages().bin2352));
    writeFile(folder + "/inner/ok.bin", readFile(cueImages().bin2352));
    std::filesystem::remove(folder + "/link.bin");
    std::filesystem::create_symlink(scratchFolder() + "/outside.bin", folder + "/link.bin");
    const std::string track = "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    struct SCase {
        std::string fileLine;
        int32_t accepted;
    };
    for (const SCase& c : {SCase{"FILE \"inner/ok.bin\" BINARY\n", 1}, SCase{"FILE inner/ok.bin BINARY\n", 1},
                           SCase{"FILE \"../outside.bin\" BINARY\n", 0},
                           SCase{"FILE \"" + scratchFolder() + "/outside.bin\" BINARY\n", 0},
                           SCase{"FILE \"link.bin\" BINARY\n", 0}, SCase{"FILE \"inner/ok.bin BINARY\n", 0}}) {
        writeFile(folder + "/sheet.cue", c.fileLine + track);
        int32_t accepted = -1;
        int32_t error = 0;
        CHandle disc(openDisc(folder + "/sheet.cue", &accepted, &error));
        EXPECT_EQ(c.accepted, accepted) << c.fileLine;
        if (!c.accepted) {
            EXPECT_EQ(ORIX_ERROR_UNSUPPORTED_FORMAT, error) << c.fileLine;
        } else {
            EXPECT_EQ(std::vector<int32_t>{1}, componentsOf(disc.get()));
        }
    }
    // Tracks of 2048-byte sectors are read only as a plain image of one track.
    writeFile(folder + "/cooked.cue", "FILE \"inner/ok.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"
                                      "  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n");
    int32_t accepted = -1;
    CHandle disc(openDisc(folder + "/cooked.cue", &accepted));
    EXPECT_EQ(0, accepted);
}

namespace {

uint32_t le32(const std::string& data, size_t offset) {
    return uint32_t(uint8_t(data[offset])) | uint32_t(uint8_t(data[offset + 1])) << 8 |
           uint32_t(uint8_t(data[offset + 2])) << 16 | uint32_t(uint8_t(data[offset + 3])) << 24;
}

// Writes a both-endian 32-bit field of ISO 9660.
void putBoth32(std::string& data, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[offset + size_t(i)] = char(value >> (8 * i));
        data[offset + 7 - size_t(i)] = char(value >> (8 * i));
    }
}

// The offset of the directory record of a name in the root folder of a plain ISO 9660 image.
size_t rootRecord(const std::string& image, const std::string& name) {
    const size_t root = size_t(le32(image, 16 * 2048 + 156 + 2)) * 2048;
    const size_t size = le32(image, 16 * 2048 + 156 + 10);
    for (size_t offset = root; offset < root + size;) {
        const uint8_t length = uint8_t(image[offset]);
        if (length == 0) {
            offset = (offset / 2048 + 1) * 2048;
            continue;
        }
        if (image.compare(offset + 33, name.size(), name) == 0 && uint8_t(image[offset + 32]) >= name.size())
            return offset;
        offset += length;
    }
    return std::string::npos;
}

} // namespace

TEST(Orix2DamagedImages, GiveErrorsOrEmptyListingsNeverCrashes) {
    if (genisoImage().empty())
        GTEST_SKIP() << "genisoimage is missing";
    const std::string good = readFile(genisoImage());
    const size_t folder = rootRecord(good, "A");
    const size_t file = rootRecord(good, "README.TXT");
    ASSERT_NE(std::string::npos, folder);
    ASSERT_NE(std::string::npos, file);
    const uint32_t rootExtent = le32(good, 16 * 2048 + 156 + 2);

    // Refused images answer "broken file system"; accepted ones list what is there and fail
    // to read the file whose data is gone.
    struct SCase {
        const char* name;
        std::string image;
        bool accepted = false;
        std::string unreadable;
    };
    std::vector<SCase> cases;
    cases.push_back({"cut before the folders", good.substr(0, 17 * 2048), false, ""});
    cases.push_back({"cut in the file data", good.substr(0, 60 * 2048), true, "A/C/DEEP.BIN"});
    std::string past = good;
    putBoth32(past, file + 2, 0x7FFFFFF0);
    cases.push_back({"file extent past the end", past, true, "README.TXT"});
    std::string loop = good;
    putBoth32(loop, folder + 2, rootExtent);
    cases.push_back({"folder that contains its parent", loop, false, ""});
    std::string self = good;
    const uint32_t folderExtent = le32(good, folder + 2);
    const size_t inner = size_t(folderExtent) * 2048;
    // The folder's own "." and ".." point back; its child "C" now points at the folder itself.
    size_t child = inner;
    for (int i = 0; i < 2; ++i)
        child += uint8_t(good[child]);
    for (; child < inner + 2048 && uint8_t(good[child]) != 0; child += uint8_t(good[child]))
        if (good.compare(child + 33, 1, "C") == 0)
            putBoth32(self, child + 2, folderExtent);
    cases.push_back({"folder that contains itself", self, false, ""});
    std::string huge = good;
    putBoth32(huge, folder + 10, 0xFFFFF800);
    cases.push_back({"folder of 4 GB of records", huge, false, ""});
    std::string hugeRoot = good;
    putBoth32(hugeRoot, 16 * 2048 + 156 + 10, 0xFFFFF800);
    cases.push_back({"root of 4 GB of records", hugeRoot, false, ""});
    std::string zeroRecord = good;
    zeroRecord[folder] = 1;
    cases.push_back({"record of length 1", zeroRecord, false, ""});

    for (const SCase& c : cases) {
        const std::string path = scratchFolder() + "/damaged.iso";
        writeFile(path, c.image);

        int32_t accepted = -1;
        int32_t error = 0;
        CHandle disc(openDisc(path, &accepted, &error));
        EXPECT_EQ(c.accepted, accepted == 1) << c.name;
        if (!accepted) {
            EXPECT_EQ(ORIX_ERROR_BROKEN_FILE_SYSTEM, error) << c.name;
            continue;
        }
        ASSERT_TRUE(disc) << c.name;
        const std::vector<std::string> paths = listTree(disc.get());
        EXPECT_EQ(listTree(CHandle(openDisc(genisoImage())).get()), paths) << c.name;
        for (const std::string& entry : paths) {
            std::string data;
            const bool read = readEntry(disc.get(), entry.substr(1), data);
            if (entry.substr(1) == c.unreadable) {
                EXPECT_FALSE(read) << c.name;
            }
        }
    }
}

TEST(Orix2DamagedImages, StreamsReadOnlyInsideTheirExtents) {
    CHandle disc(openDisc(xorrisoImage()));
    ASSERT_TRUE(disc);
    CHandle cursor(cursorOn(disc.get(), "a/b.txt"));
    ASSERT_TRUE(cursor);
    const std::string uri = narrow(ORIX_DataCursorGetFileSourceURIW(cursor.get()));
    const size_t extent = uri.find("&extent=");
    ASSERT_NE(std::string::npos, extent);
    const std::string base = uri.substr(0, extent);
    struct SCase {
        std::string uri;
        bool created;
        bool prepared;
    };
    for (const SCase& c : {SCase{uri, true, true}, SCase{base + "&extent=999999:10", true, false},
                           SCase{base + "&extent=0:99999999999", true, false},
                           SCase{base + "&extent=1:18446744073709551615", true, false},
                           SCase{base + "&extent=x:1", false, false}, SCase{"file:///etc/passwd", false, false},
                           SCase{"orix2extent://%2Fetc%2Fpasswd?track=1&extent=0:10", true, false},
                           SCase{base.substr(0, base.find("?track=")) + "?track=2&extent=0:10", true, false}}) {
        CHandle stream(ORIX_CreateDataStreamFromURIW(library(), wide(c.uri).c_str(), 0));
        EXPECT_EQ(c.created, bool(stream)) << c.uri;
        if (stream) {
            EXPECT_EQ(c.prepared, ORIX_DataStreamPrepare(stream.get()) == 1) << c.uri;
        }
    }
    CHandle stream(ORIX_CreateDataStreamFromURIW(library(), wide(uri).c_str(), 0));
    ASSERT_TRUE(stream);
    EXPECT_EQ(0, ORIX_DataStreamOpen(stream.get()));
    EXPECT_EQ(ORIX_ERROR_NOT_PREPARED, ORIX_GetLastError());
    ASSERT_EQ(1, ORIX_DataStreamPrepare(stream.get()));
    ASSERT_EQ(1, ORIX_DataStreamOpen(stream.get()));
    EXPECT_EQ(5, ORIX_DataStreamGetLength(stream.get()));
    EXPECT_EQ(0, ORIX_DataStreamSeek(stream.get(), 6));
    EXPECT_EQ(0, ORIX_DataStreamSeek(stream.get(), -1));
    ASSERT_EQ(1, ORIX_DataStreamSeek(stream.get(), 2));
    char buffer[16] = {};
    int64_t done = 0;
    ASSERT_EQ(1, ORIX_DataStreamRead(stream.get(), buffer, 16, &done));
    EXPECT_EQ(3, done);
    EXPECT_EQ("llo", std::string(buffer, 3));
    EXPECT_EQ(1, ORIX_DataStreamIsEndOfStream(stream.get()));
    ASSERT_EQ(1, ORIX_DataStreamRead(stream.get(), buffer, 16, &done));
    EXPECT_EQ(0, done);
    EXPECT_EQ(1, ORIX_DataStreamClose(stream.get()));
    EXPECT_EQ(0, ORIX_DataStreamRead(stream.get(), buffer, 16, &done));
}

TEST(Orix2Images, UdfOnlyImagesReadThroughLibudf) {
    if (!haveProgram("genisoimage"))
        GTEST_SKIP() << "genisoimage is missing";
    // A UDF bridge image whose ISO 9660 descriptors are taken out: the volume recognition
    // sequence moves up to block 16.
    const std::string bridge = scratchFolder() + "/bridge.iso";
    ASSERT_EQ(0, runProgram({"genisoimage", "-quiet", "-udf", "-V", "UDFONLY", "-o", bridge, sampleTree()}));
    std::string image = readFile(bridge);
    ASSERT_EQ(0, image.compare(18 * 2048 + 1, 5, "BEA01"));
    image.replace(16 * 2048, 3 * 2048, image, 18 * 2048, 3 * 2048);
    image.replace(19 * 2048, 2 * 2048, std::string(2 * 2048, '\0'));
    const std::string udfOnly = scratchFolder() + "/udfonly.iso";
    writeFile(udfOnly, image);

    CHandle disc(openDisc(udfOnly));
    ASSERT_TRUE(disc);
    EXPECT_EQ(std::vector<int32_t>{1}, componentsOf(disc.get()));
    EXPECT_EQ("UDFONLY", narrow(ORIX_DiscDataGetTitleW(disc.get())));
    std::vector<std::string> expected;
    for (const auto& item : std::filesystem::recursive_directory_iterator(sampleTree()))
        expected.push_back(item.path().string().substr(sampleTree().size()));
    EXPECT_EQ(sortedPaths(expected), listTree(disc.get()));
    for (const std::string& file : kSampleFiles) {
        std::string data;
        ASSERT_TRUE(readEntry(disc.get(), file, data)) << file;
        EXPECT_EQ(readFile(sampleTree() + "/" + file), data) << file;
    }

    // Cut images give an error or what is left, never a crash.
    for (size_t blocks : {size_t(20), size_t(257), size_t(262), image.size() / 2048 - 200}) {
        const std::string cut = scratchFolder() + "/udfcut.iso";
        writeFile(cut, image.substr(0, blocks * 2048));
        int32_t accepted = -1;
        int32_t error = 0;
        CHandle damaged(openDisc(cut, &accepted, &error));
        if (!accepted) {
            EXPECT_NE(0, error) << blocks;
            continue;
        }
        for (const std::string& entry : listTree(damaged.get())) {
            std::string data;
            readEntry(damaged.get(), entry.substr(1), data);
        }
    }
}
