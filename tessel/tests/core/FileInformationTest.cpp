#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "tessel/CDateTime.h"
#include "tessel/CURIError.h"
#include "tessel/CVersion.h"
#include "tessel/IFileTimes.h"
#include "tessel/win32/CFileInformation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace tessel;
using tessel::win32::CFileInformation;

namespace {

constexpr int64_t kUnixEpochSeconds = 2208988800;

std::string fixture(const char* name) {
    return std::string(TESSEL_TEST_DATA) + "/pe/" + name;
}

P<CFileInformation> informationOf(const std::string& path) {
    return make<CFileInformation>(*streamtest::fileURI(path));
}

std::vector<std::string> textsOf(CFileInformation& info) {
    return {textOf(info.getCompanyName()),      textOf(info.getLegalCopyright()), textOf(info.getLegalTrademarks()),
            textOf(info.getOriginalFilename()), textOf(info.getProductName()),    textOf(info.getProductVersion()),
            textOf(info.getFileDescription()),  textOf(info.getInternalName())};
}

const std::vector<std::string> kNoTexts(8, "");

// Size and last write time as the file's directory entry gives them.
void expectSizeAndTimes(CFileInformation& info, const std::string& path) {
    struct stat data {};
    ASSERT_EQ(::stat(path.c_str(), &data), 0);
    EXPECT_EQ(info.getSize(), int64_t(data.st_size)) << path;
    P<IFileTimes> times = info.getFileTimes();
    ASSERT_NE(times.get(), nullptr);
    EXPECT_EQ(times->getLastWriteTime()->toTimestamp() / 1000000, int64_t(data.st_mtim.tv_sec) + kUnixEpochSeconds)
        << path;
}

// The offset of the version block's root: six bytes before its UTF-16 key.
size_t versionRoot(const std::string& bytes) {
    const std::string key("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0", 30);
    size_t at = bytes.find(key);
    EXPECT_NE(at, std::string::npos);
    return at - 6;
}

P<CFileInformation> informationOfBytes(const streamtest::TempFolder& folder, const std::string& bytes) {
    const std::string path = folder.file("changed.exe");
    streamtest::writeBytes(path, bytes);
    return informationOf(path);
}

} // namespace

TEST(FileInformation, ReadsTheFirstTranslationOfAVersionResource) {
    const std::vector<std::string> german = {
        "Fixture Company", "Copyright 2010 Fixture Company", "Fixture (TM)", "versioned.exe", "Fixture Product",
        "5.6.7.8",         "Fixture for version texts",      "versioned"};
    // Both optional-header layouts: a 64-bit program and a 32-bit library.
    for (const char* name : {"versioned.exe", "versioned32.dll"}) {
        P<CFileInformation> info = informationOf(fixture(name));
        ASSERT_TRUE(info->hasVersion()) << name;
        EXPECT_EQ(textOf(info->getVersion()->toString()), "1.2.3.4");
        EXPECT_EQ(textsOf(*info), german) << name;
        expectSizeAndTimes(*info, fixture(name));
    }
}

TEST(FileInformation, FixedPartAloneGivesAVersionAndNoTexts) {
    P<CFileInformation> info = informationOf(fixture("fixedonly.exe"));
    ASSERT_TRUE(info->hasVersion());
    EXPECT_EQ(textOf(info->getVersion()->toString()), "10.20.30.40");
    EXPECT_EQ(textsOf(*info), kNoTexts);
}

TEST(FileInformation, FilesWithoutAVersionResource) {
    streamtest::TempFolder folder;
    const std::string text = folder.file("notes.txt");
    streamtest::writeBytes(text, "MZ but no program");
    for (const std::string& path : {std::filesystem::read_symlink("/proc/self/exe").string(), text}) {
        P<CFileInformation> info = informationOf(path);
        EXPECT_FALSE(info->hasVersion()) << path;
        EXPECT_EQ(info->getVersion().get(), nullptr);
        EXPECT_EQ(textsOf(*info), kNoTexts);
        expectSizeAndTimes(*info, path);
    }
}

TEST(FileInformation, MissingFileIsNotFound) {
    streamtest::TempFolder folder;
    EXPECT_THROW(informationOf(folder.file("missing.exe")), CFileNotFoundError);
}

TEST(FileInformation, KeysCompareWithoutCase) {
    std::string bytes = streamtest::readBytes(fixture("versioned.exe"));
    auto replace = [&](const std::string& from, const std::string& to) {
        auto wide = [](const std::string& text) {
            std::string out;
            for (char c : text)
                out += std::string{c, '\0'};
            return out;
        };
        size_t at = bytes.find(wide(from));
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size() * 2, wide(to.substr(0, from.size())));
    };
    replace("040704e4", "040704E4");
    replace("CompanyName", "COMPANYNAME");
    replace("InternalName", "InternalNamf");
    streamtest::TempFolder folder;
    P<CFileInformation> info = informationOfBytes(folder, bytes);
    EXPECT_EQ(textOf(info->getCompanyName()), "Fixture Company");
    EXPECT_EQ(textOf(info->getProductName()), "Fixture Product");
    EXPECT_EQ(textOf(info->getInternalName()), "");
}

TEST(FileInformation, BrokenVersionBlocksGiveNoVersion) {
    const std::string good = streamtest::readBytes(fixture("versioned.exe"));
    const size_t root = versionRoot(good);
    streamtest::TempFolder folder;
    auto withRoot = [&](size_t offset, uint16_t value) {
        std::string bytes = good;
        bytes[root + offset] = char(value & 0xFF);
        bytes[root + offset + 1] = char(value >> 8);
        return informationOfBytes(folder, bytes);
    };
    // Longer than the resource, shorter than its own header, no fixed part.
    EXPECT_FALSE(withRoot(0, 0xFFFF)->hasVersion());
    EXPECT_FALSE(withRoot(0, 3)->hasVersion());
    P<CFileInformation> noFixed = withRoot(2, 0);
    EXPECT_FALSE(noFixed->hasVersion());
    EXPECT_EQ(textsOf(*noFixed), kNoTexts);
    // A wrong signature of the fixed part.
    std::string bytes = good;
    bytes[root + 40] ^= 0x55;
    EXPECT_FALSE(informationOfBytes(folder, bytes)->hasVersion());
    // Another key at the root.
    bytes = good;
    bytes[root + 6] = 'W';
    EXPECT_FALSE(informationOfBytes(folder, bytes)->hasVersion());
}

TEST(FileInformation, DamagedFilesNeverCrash) {
    const std::string good = streamtest::readBytes(fixture("versioned.exe"));
    streamtest::TempFolder folder;
    // Every prefix that ends inside the version block loses the version.
    const size_t root = versionRoot(good);
    const size_t blockEnd = root + (uint8_t(good[root]) | uint8_t(good[root + 1]) << 8);
    ASSERT_LE(blockEnd, good.size());
    for (size_t length = 0; length < good.size(); length += (length + 8 >= root && length < blockEnd) ? 1 : 37) {
        P<CFileInformation> info = informationOfBytes(folder, good.substr(0, length));
        if (length > root && length < blockEnd) {
            EXPECT_FALSE(info->hasVersion()) << length;
        }
    }
    // Each byte of the headers, the resource directory and the version block set to 0xFF
    // or 0x00; whatever is read must stay in bounds.
    const size_t rsrc = good.find(std::string(".rsrc\0\0\0", 8));
    ASSERT_NE(rsrc, std::string::npos);
    const size_t rsrcStart = uint8_t(good[rsrc + 20]) | uint8_t(good[rsrc + 21]) << 8;
    ASSERT_LT(rsrcStart, root);
    for (size_t at = 0; at < blockEnd; at = at + 1 == 512 ? rsrcStart : at + 1) {
        std::string bytes = good;
        bytes[at] = at % 2 ? char(0xFF) : char(0x00);
        P<CFileInformation> info = informationOfBytes(folder, bytes);
        textsOf(*info);
        if (info->hasVersion()) {
            EXPECT_NE(info->getVersion().get(), nullptr);
        }
    }
}
