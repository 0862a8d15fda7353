#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/win32/CFileSystem.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "FreshProcess.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::exists;
using streamtest::fileURI;
using streamtest::readBytes;
using streamtest::writeBytes;

namespace {

P<IURI> folderURI(const std::string& path) {
    return fileURI(path + "/");
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& error) {
        return textOf(error.getMessage());
    }
    return "(no error)";
}

class LocalFileSystemDeleteTest : public ::testing::Test {
protected:
    TempFolder temp;
    P<IFileSystem> fileSystem = win32::createFileSystem();
};

TEST_F(LocalFileSystemDeleteTest, NothingToDeleteIsFalse) {
    writeBytes(temp.file("kept"), "x");
    std::filesystem::create_directory(temp.file("kept-folder"));
    // The same paths under other schemes, and an empty URI, touch nothing.
    for (std::string scheme : {"ftp", "http", "zip"}) {
        P<IURI> file = make<CURI>(fromUTF8((scheme + "://" + temp.file("kept")).c_str()));
        P<IURI> folder = make<CURI>(fromUTF8((scheme + "://" + temp.file("kept-folder/")).c_str()));
        for (bool undoable : {false, true}) {
            EXPECT_FALSE(fileSystem->deleteFile(*file, undoable)) << scheme;
            EXPECT_FALSE(fileSystem->deleteFolder(*folder, undoable)) << scheme;
            EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*folder, undoable)) << scheme;
        }
    }
    EXPECT_FALSE(fileSystem->deleteFile(*make<CURI>(String(u"")), false));
    EXPECT_TRUE(exists(temp.file("kept")));
    EXPECT_TRUE(exists(temp.file("kept-folder")));

    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(temp.file("missing")), false));
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(temp.file("missing/below")), false));
    EXPECT_FALSE(fileSystem->deleteFolder(*folderURI(temp.file("missing")), false));
    EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*folderURI(temp.file("missing")), false));
}

TEST_F(LocalFileSystemDeleteTest, FilesAndFolders) {
    writeBytes(temp.file("locked"), "x");
    chmod(temp.file("locked").c_str(), 0444);
    EXPECT_TRUE(fileSystem->deleteFile(*fileURI(temp.file("locked")), false));
    EXPECT_FALSE(exists(temp.file("locked")));

    std::filesystem::create_directories(temp.file("full/inner"));
    std::string full = temp.file("full");
    EXPECT_EQ(messageOf([&] { fileSystem->deleteFolder(*fileURI(full), false); }),
              "Error deleting folder '" + full + "' (Directory not empty).");
    EXPECT_EQ(messageOf([&] { fileSystem->deleteFile(*fileURI(full), false); }),
              "Error deleting the file '" + full + "' (Is a directory).");
    EXPECT_TRUE(fileSystem->deleteFolder(*folderURI(temp.file("full/inner")), false));
    EXPECT_TRUE(fileSystem->deleteFolder(*folderURI(full), false));
    EXPECT_FALSE(exists(full));
}

TEST_F(LocalFileSystemDeleteTest, ATreeGoesWithItsReadOnlyParts) {
    std::filesystem::create_directories(temp.file("tree/a/b/c"));
    std::filesystem::create_directories(temp.file("tree/empty"));
    for (const char* name : {"tree/top", "tree/a/one", "tree/a/b/two", "tree/a/b/c/three", "tree/.hidden"}) {
        writeBytes(temp.file(name), name);
        chmod(temp.file(name).c_str(), 0444);
    }
    chmod(temp.file("tree/a/b").c_str(), 0555);
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*folderURI(temp.file("tree")), false));
    EXPECT_FALSE(exists(temp.file("tree")));
}

TEST_F(LocalFileSystemDeleteTest, LinksInATreeAreNeverFollowed) {
    std::filesystem::create_directories(temp.file("outside/deep"));
    writeBytes(temp.file("outside/precious"), "keep");
    writeBytes(temp.file("outside/deep/also"), "keep");
    std::filesystem::create_directories(temp.file("tree/sub"));
    std::filesystem::create_directory_symlink(temp.file("outside"), temp.file("tree/to-folder"));
    std::filesystem::create_directory_symlink(temp.file("outside"), temp.file("tree/sub/again"));
    std::filesystem::create_symlink(temp.file("outside/precious"), temp.file("tree/to-file"));
    std::filesystem::create_symlink(temp.file("nowhere"), temp.file("tree/dangling"));

    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*folderURI(temp.file("tree")), false));
    EXPECT_FALSE(exists(temp.file("tree")));
    EXPECT_EQ(readBytes(temp.file("outside/precious")), "keep");
    EXPECT_EQ(readBytes(temp.file("outside/deep/also")), "keep");

    // A link named as the tree itself is no folder of ours to empty.
    std::filesystem::create_directory_symlink(temp.file("outside"), temp.file("link"));
    EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*folderURI(temp.file("link")), false));
    EXPECT_EQ(readBytes(temp.file("outside/precious")), "keep");
}

// Run by UndoableDeletesLandInTheTrash in a fresh process.
TEST(LocalFileSystemTrashChild, DISABLED_TrashesIntoItsHome) {
    std::string base = freshProcessSetting("TESSEL_TRASH_TEST_FOLDER");
    ASSERT_FALSE(base.empty());
    P<IFileSystem> fileSystem = win32::createFileSystem();
    EXPECT_TRUE(fileSystem->deleteFile(*fileURI(base + "/victim.txt"), true));
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*folderURI(base + "/folder"), true));
    EXPECT_FALSE(fileSystem->deleteFile(*fileURI(base + "/never.txt"), true));
}

TEST_F(LocalFileSystemDeleteTest, UndoableDeletesLandInTheTrash) {
    writeBytes(temp.file("victim.txt"), "keep me");
    std::filesystem::create_directories(temp.file("folder/sub"));
    writeBytes(temp.file("folder/sub/inner"), "inner");
    std::string home = temp.file("home");
    std::string data = temp.file("home/.local/share");
    std::filesystem::create_directories(data);

    std::string log = temp.file("child.log");
    ASSERT_EQ(runTestInFreshProcess("LocalFileSystemTrashChild.DISABLED_TrashesIntoItsHome",
                                    {"HOME=" + home, "XDG_DATA_HOME=" + data, "TESSEL_TRASH_TEST_FOLDER=" + temp.file("")},
                                    log),
              0)
        << readBytes(log);
    EXPECT_FALSE(exists(temp.file("victim.txt")));
    EXPECT_FALSE(exists(temp.file("folder")));
    EXPECT_EQ(readBytes(data + "/Trash/files/victim.txt"), "keep me");
    EXPECT_EQ(readBytes(data + "/Trash/files/folder/sub/inner"), "inner");
    std::string info = readBytes(data + "/Trash/info/victim.txt.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u);
    EXPECT_NE(info.find("\nPath=" + temp.file("victim.txt") + "\n"), std::string::npos);
    EXPECT_NE(readBytes(data + "/Trash/info/folder.trashinfo").find("\nPath=" + temp.file("folder") + "\n"),
              std::string::npos);
}

TEST_F(LocalFileSystemDeleteTest, CreateFolderMakesTheWholePath) {
    P<IURI> deep = folderURI(temp.file("a/b/c"));
    std::string deepText = textOf(deep->toString());
    EXPECT_TRUE(fileSystem->createFolder(*deep, true));
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_TRUE(std::filesystem::is_directory(temp.file(folder))) << folder;
    EXPECT_TRUE(fileSystem->createFolder(*deep, false));
    EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*deep, true); }),
              "Error creating folder '" + deepText + "' (File exists).");
    // Without its slash the URI names the same folder.
    EXPECT_TRUE(fileSystem->createFolder(*fileURI(temp.file("a/b/c")), false));

    writeBytes(temp.file("a/file"), "");
    P<IURI> file = fileURI(temp.file("a/file"));
    for (bool failIfExists : {false, true})
        EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*file, failIfExists); }),
                  "Error creating folder '" + textOf(file->toString()) + "' - the URI specified is not a folder.");
    P<IURI> below = folderURI(temp.file("a/file/sub"));
    EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*below, false); }),
              "Error creating folder '" + textOf(below->toString()) + "' (Not a directory).");
}

} // namespace
