#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/win32/CFileSystem.h"

#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::fileURI;
using streamtest::readBytes;
using streamtest::writeBytes;

namespace {

class CProgress : public CObject, public virtual ICopyFileProgessListener {
public:
    std::vector<std::pair<int64_t, int64_t>> calls;
    std::function<bool(int64_t, int64_t)> answer = [](int64_t, int64_t) { return true; };

    bool onCopyProgress(int64_t done, int64_t total) override {
        calls.emplace_back(done, total);
        return answer(done, total);
    }
};

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string uriText(const P<IURI>& uri) {
    return textOf(uri->toString());
}

// 64 MiB that no two chunks share, so a misplaced chunk shows.
void writePattern(const std::string& path, size_t size) {
    std::string data(size, '\0');
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        data[i] = char(state >> 24);
    }
    writeBytes(path, data);
}

class LocalFileSystemCopyTest : public ::testing::Test {
protected:
    TempFolder temp;
    P<IFileSystem> fileSystem = win32::createFileSystem();
};

TEST_F(LocalFileSystemCopyTest, ArgumentsAreCheckedBeforeAnythingIsCopied) {
    writeBytes(temp.file("src"), "data");
    P<IURI> file = fileURI(temp.file("src"));
    P<IURI> target = fileURI(temp.file("dst"));
    P<IURI> folder = fileURI(temp.file("folder/"));
    P<IURI> empty = make<CURI>(String(u""));
    const std::pair<P<IURI>, P<IURI>> invalid[] = {{folder, target}, {file, folder}, {empty, target}, {file, empty}};
    for (const auto& [source, destination] : invalid)
        EXPECT_THROW(fileSystem->copyFile(*source, *destination, true, nullptr), CInvalidArgError);

    for (const char16_t* other : {u"shellid:///AAAA", u"http://host/file"}) {
        try {
            fileSystem->copyFile(*make<CURI>(String(other)), *target, true, nullptr);
            ADD_FAILURE() << "copied from " << textOf(String(other));
        } catch (const CMethodNotImplementedError& error) {
            EXPECT_EQ(textOf(error.getMethodName()), "CFileSystem::copyFile");
        }
    }
    EXPECT_EQ(listing(temp.file("")), std::vector<std::string>{"src"});
}

TEST_F(LocalFileSystemCopyTest, FailuresNameBothURIsAndLeaveNoTrace) {
    writeBytes(temp.file("src"), "new data");
    writeBytes(temp.file("dst"), "old");
    std::filesystem::create_directory(temp.file("folder"));
    ASSERT_EQ(mkfifo(temp.file("pipe").c_str(), 0600), 0);
    P<IURI> source = fileURI(temp.file("src"));
    P<IURI> destination = fileURI(temp.file("dst"));
    struct {
        P<IURI> source;
        P<IURI> destination;
        std::string detail;
    } cases[] = {
        {source, destination, "File exists"},
        {fileURI(temp.file("missing")), fileURI(temp.file("new")), "No such file or directory"},
        {source, fileURI(temp.file("no-folder/new")), "No such file or directory"},
        {source, fileURI(temp.file("folder")), "File exists"},
        {fileURI(temp.file("folder")), fileURI(temp.file("new")), "Is a directory"},
        // A pipe without a writer would never end.
        {fileURI(temp.file("pipe")), fileURI(temp.file("new")), "Invalid argument"},
    };
    for (auto& c : cases) {
        for (bool listened : {false, true}) {
            P<CProgress> progress = make<CProgress>();
            try {
                fileSystem->copyFile(*c.source, *c.destination, false, listened ? progress.get() : nullptr);
                ADD_FAILURE() << "copied onto " << uriText(c.destination);
            } catch (const CFileError& error) {
                EXPECT_EQ(textOf(error.getMessage()), "Error copying file '" + uriText(c.source) + "' to '" +
                                                          uriText(c.destination) + "' (" + c.detail + ").");
            }
        }
    }
    EXPECT_EQ(readBytes(temp.file("dst")), "old");
    EXPECT_EQ(listing(temp.file("")), (std::vector<std::string>{"dst", "folder", "pipe", "src"}));
    EXPECT_TRUE(std::filesystem::is_empty(temp.file("folder")));

    // A folder is never replaced by a file.
    try {
        fileSystem->copyFile(*source, *fileURI(temp.file("folder")), true, nullptr);
        ADD_FAILURE() << "a folder was replaced";
    } catch (const CFileError& error) {
        EXPECT_NE(textOf(error.getMessage()).find("' (Is a directory)."), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.file("folder")));
    EXPECT_EQ(listing(temp.file("")), (std::vector<std::string>{"dst", "folder", "pipe", "src"}));

    // With overwrite the old file is replaced.
    fileSystem->copyFile(*source, *destination, true, nullptr);
    EXPECT_EQ(readBytes(temp.file("dst")), "new data");
}

TEST_F(LocalFileSystemCopyTest, AStoppedCopyReturnsAndChangesNothing) {
    writeBytes(temp.file("src"), std::string(100000, 'n'));
    writeBytes(temp.file("old"), "old");
    for (const char* target : {"new", "old"}) {
        P<CProgress> refuse = make<CProgress>();
        refuse->answer = [](int64_t, int64_t) { return false; };
        fileSystem->copyFile(*fileURI(temp.file("src")), *fileURI(temp.file(target)), true, refuse.get());
        EXPECT_EQ(refuse->calls.size(), 1u);
    }
    EXPECT_EQ(readBytes(temp.file("old")), "old");
    EXPECT_EQ(listing(temp.file("")), (std::vector<std::string>{"old", "src"}));
}

TEST_F(LocalFileSystemCopyTest, ALargeCopyReportsProgressAndMatchesCmp) {
    const int64_t size = int64_t(64) << 20;
    writePattern(temp.file("big"), size_t(size));
    chmod(temp.file("big").c_str(), 0640);
    ASSERT_EQ(system(("touch -m -d '2001-02-03 04:05:06 UTC' '" + temp.file("big") + "'").c_str()), 0);
    writeBytes(temp.file("copy"), "to be replaced");

    P<CProgress> progress = make<CProgress>();
    fileSystem->copyFile(*fileURI(temp.file("big")), *fileURI(temp.file("copy")), true, progress.get());
    ASSERT_GE(progress->calls.size(), 8u);
    EXPECT_EQ(progress->calls.front(), std::make_pair(int64_t(0), size));
    EXPECT_EQ(progress->calls.back(), std::make_pair(size, size));
    for (size_t i = 1; i < progress->calls.size(); ++i) {
        EXPECT_GE(progress->calls[i].first, progress->calls[i - 1].first);
        EXPECT_LE(progress->calls[i].first - progress->calls[i - 1].first, int64_t(8) << 20);
        EXPECT_EQ(progress->calls[i].second, size);
    }
    EXPECT_EQ(system(("cmp -s '" + temp.file("big") + "' '" + temp.file("copy") + "'").c_str()), 0);
    struct stat original {}, copy {};
    stat(temp.file("big").c_str(), &original);
    stat(temp.file("copy").c_str(), &copy);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);

    // Without a listener, and of an empty file.
    writeBytes(temp.file("empty"), "");
    fileSystem->copyFile(*fileURI(temp.file("empty")), *fileURI(temp.file("copy")), true, nullptr);
    EXPECT_EQ(readBytes(temp.file("copy")), "");
    EXPECT_EQ(listing(temp.file("")), (std::vector<std::string>{"big", "copy", "empty"}));
}

TEST_F(LocalFileSystemCopyTest, TheFileSystemsEndStopsItsCopies) {
    writePattern(temp.file("big"), size_t(32) << 20);
    IFileSystem* raw = fileSystem.get();
    P<CProgress> progress = make<CProgress>();
    // The listener holds the last reference and lets it go after the first chunk.
    P<IFileSystem> owner = std::move(fileSystem);
    progress->answer = [&](int64_t done, int64_t) {
        if (done > 0)
            owner = nullptr;
        return true;
    };
    raw->copyFile(*fileURI(temp.file("big")), *fileURI(temp.file("copy")), false, progress.get());
    EXPECT_EQ(progress->calls.size(), 2u);
    EXPECT_EQ(listing(temp.file("")), std::vector<std::string>{"big"});
}

} // namespace
