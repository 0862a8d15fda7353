#include "tessel/CException.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileSystem.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::fileURI;
using streamtest::writeBytes;

namespace {

P<IURI> folderURI(const std::string& path) {
    return fileURI(path + "/");
}

struct SEntry {
    bool folder;
    int64_t size;
    std::string uri;
};

// Every entry of one walk by name.
std::map<std::string, SEntry> walk(IFileObjectCursor& cursor) {
    std::map<std::string, SEntry> entries;
    while (cursor.next())
        entries[textOf(cursor.getName())] = {cursor.isFolder(), cursor.getSize(), textOf(cursor.getURI()->toString())};
    return entries;
}

std::vector<std::string> namesOf(const std::map<std::string, SEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries)
        names.push_back(name);
    return names;
}

class FolderCursorTest : public ::testing::Test {
protected:
    TempFolder temp;
    P<IFileSystem> fileSystem = win32::createFileSystem();

    P<IFileObjectCursor> cursor(const std::string& folder, const char16_t* pattern = u"") {
        return fileSystem->createFolderCursor(*folderURI(temp.file(folder)), String(pattern));
    }
    // The cursor standing on the entry of that name.
    P<IFileObjectCursor> entry(const std::string& folder, const std::string& name) {
        P<IFileObjectCursor> walker = cursor(folder);
        while (walker->next())
            if (textOf(walker->getName()) == name)
                return walker;
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }
};

TEST_F(FolderCursorTest, EntriesOfAFolderWithoutDots) {
    std::filesystem::create_directories(temp.file("f/sub"));
    std::filesystem::create_directories(temp.file("empty"));
    writeBytes(temp.file("f/a.txt"), "abc");
    writeBytes(temp.file("f/b.dat"), "");

    std::map<std::string, SEntry> entries = walk(*cursor("f"));
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"a.txt", "b.dat", "sub"}));
    EXPECT_FALSE(entries["a.txt"].folder);
    EXPECT_EQ(entries["a.txt"].size, 3);
    EXPECT_EQ(entries["a.txt"].uri, textOf(fileURI(temp.file("f/a.txt"))->toString()));
    EXPECT_TRUE(entries["sub"].folder);
    EXPECT_EQ(entries["sub"].uri, textOf(folderURI(temp.file("f/sub"))->toString()));

    // The folder's URI may come without its slash.
    EXPECT_EQ(walk(*fileSystem->createFolderCursor(*fileURI(temp.file("f")))).size(), 3u);
    EXPECT_FALSE(cursor("empty")->next());
    EXPECT_FALSE(cursor("missing")->next());
    // Past the end it stays over.
    P<IFileObjectCursor> over = cursor("empty");
    EXPECT_FALSE(over->next());
    EXPECT_FALSE(over->next());
}

TEST_F(FolderCursorTest, PatternsMatchAsTheShellDoes) {
    std::filesystem::create_directories(temp.file("p/dir.txt"));
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext", "[x].txt", "ab.txt"})
        writeBytes(temp.file(std::string("p/") + name), "");
    struct {
        const char16_t* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {u"*.TXT", {"B.TXT", "[x].txt", "a.txt", "ab.txt", "dir.txt"}},
        {u"*.*", {"B.TXT", "[x].txt", "a.txt", "ab.txt", "c.dat", "dir.txt", "noext"}},
        {u"*", {"B.TXT", "[x].txt", "a.txt", "ab.txt", "c.dat", "dir.txt", "noext"}},
        {u"?.txt", {"B.TXT", "a.txt"}},
        {u"[x].txt", {"[x].txt"}},
        {u"none*", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(walk(*cursor("p", c.pattern))), c.names) << textOf(String(c.pattern));
}

TEST_F(FolderCursorTest, SizesAndTimesAsStatSeesThem) {
    std::filesystem::create_directories(temp.file("t"));
    std::string big = temp.file("t/big.bin");
    std::string old = temp.file("t/old.txt");
    ASSERT_EQ(system(("truncate -s 5G '" + big + "'").c_str()), 0);
    writeBytes(old, "x");
    ASSERT_EQ(system(("touch -d '2000-01-01 00:00 UTC' '" + old + "'").c_str()), 0);
    ASSERT_EQ(commandOutput("stat -c '%s %Y' '" + big + "'").substr(0, 11), "5368709120 ");
    ASSERT_EQ(commandOutput("stat -c '%Y' '" + old + "'"), "946684800");

    EXPECT_EQ(entry("t", "big.bin")->getSize(), int64_t(5368709120));
    P<IFileObjectCursor> stamped = entry("t", "old.txt");
    EXPECT_EQ(stamped->getModifiedTimeMicros(), int64_t(36524) * 86400 * 1000000);
    EXPECT_EQ(stamped->getAccessedTimeMicros(), int64_t(36524) * 86400 * 1000000);
    std::string birth = commandOutput("stat -c '%W' '" + old + "'");
    if (birth == "0")
        EXPECT_EQ(stamped->getCreatedTimeMicros(), -1);
    else
        EXPECT_EQ(stamped->getCreatedTimeMicros() / 1000000, std::stoll(birth) + 2208988800LL);
}

TEST_F(FolderCursorTest, LinksReportTheirTargets) {
    std::filesystem::create_directories(temp.file("l/target"));
    writeBytes(temp.file("l/target/inside"), "");
    writeBytes(temp.file("l/file"), "12345");
    std::filesystem::create_symlink(temp.file("l/file"), temp.file("l/to-file"));
    std::filesystem::create_directory_symlink(temp.file("l/target"), temp.file("l/to-folder"));

    std::map<std::string, SEntry> entries = walk(*cursor("l"));
    EXPECT_FALSE(entries["to-file"].folder);
    EXPECT_EQ(entries["to-file"].size, 5);
    EXPECT_TRUE(entries["to-folder"].folder);
    EXPECT_EQ(namesOf(walk(*entry("l", "to-folder")->getChildren())), (std::vector<std::string>{"inside"}));
}

TEST_F(FolderCursorTest, ChildCursorsAndTheirErrors) {
    std::filesystem::create_directories(temp.file("c/sub/deeper"));
    writeBytes(temp.file("c/sub/x"), "");
    writeBytes(temp.file("c/file"), "");

    P<IFileObjectCursor> sub = entry("c", "sub");
    EXPECT_EQ(namesOf(walk(*sub->getChildren())), (std::vector<std::string>{"deeper", "x"}));
    P<IFileObjectCursor> file = entry("c", "file");
    try {
        file->getChildren();
        ADD_FAILURE() << "a file gave children";
    } catch (const CError& error) {
        EXPECT_EQ(textOf(error.getMessage()), "The file object is not a folder.");
    }
}

TEST_F(FolderCursorTest, AttributesComeFromTheDisk) {
    std::filesystem::create_directories(temp.file("a"));
    writeBytes(temp.file("a/.hidden"), "");
    writeBytes(temp.file("a/plain"), "");
    writeBytes(temp.file("a/locked"), "");
    chmod(temp.file("a/locked").c_str(), 0444);

    EXPECT_EQ(entry("a", ".hidden")->getAttributes(), eFileHidden);
    EXPECT_EQ(entry("a", "locked")->getAttributes(), eFileReadOnly);
    P<IFileObjectCursor> plain = entry("a", "plain");
    EXPECT_EQ(plain->getAttributes(), 0);

    // The hidden bit follows the name and cannot be set; read-only takes the write bits.
    plain->setAttributes(eFileHidden | eFileReadOnly);
    EXPECT_EQ(plain->getAttributes(), eFileReadOnly);
    struct stat data {};
    ASSERT_EQ(stat(temp.file("a/plain").c_str(), &data), 0);
    EXPECT_EQ(data.st_mode & 0222, 0u);
    plain->setAttributes(0);
    EXPECT_EQ(plain->getAttributes(), 0);
    ASSERT_EQ(stat(temp.file("a/plain").c_str(), &data), 0);
    EXPECT_NE(data.st_mode & S_IWUSR, 0u);

    // A birth time cannot be set: the entry keeps what the disk has.
    int64_t created = plain->getCreatedTimeMicros();
    plain->setCreatedTimeMicros(0);
    EXPECT_EQ(plain->getCreatedTimeMicros(), created);
    ASSERT_TRUE(plain->getIconURI(false));
    EXPECT_TRUE(plain->getIconURI(false)->isScheme(u"winsysicon"));
    EXPECT_EQ(textOf(plain->getTypeName()), "");
}

} // namespace
