#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileType.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileSystemFileObject.h"
#include "tessel/win32/fileTimes.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::fileURI;
using tessel::win32::CFileSystemFileObject;

namespace {

mode_t modeOf(const std::string& path) {
    struct stat data {};
    stat(path.c_str(), &data);
    return data.st_mode & 07777;
}

// Microseconds since 1900 of what `stat -c` prints in seconds since 1970 for a format.
int64_t statMicros(const std::string& path, const char* format) {
    std::string seconds = commandOutput(std::string("stat -c '") + format + "' '" + path + "'");
    return (std::stoll(seconds) + 2208988800LL) * 1000000;
}

TEST(FileSystemFileObjectTest, AFileAsStatSeesIt) {
    TempFolder temp;
    streamtest::writeBytes(temp.file("notes.txt"), "twelve bytes");
    ASSERT_EQ(system(("touch -m -d '2000-01-01 00:00:00 UTC' '" + temp.file("notes.txt") + "'").c_str()), 0);
    P<IFileObject> file = make<CFileSystemFileObject>(*fileURI(temp.file("notes.txt")));
    EXPECT_TRUE(file->isFile());
    EXPECT_FALSE(file->isFolder());
    EXPECT_FALSE(file->hasSubFolders());
    EXPECT_EQ(file->getType(), 0);
    EXPECT_EQ(textOf(file->getName()), "notes.txt");
    EXPECT_EQ(file->getSize(), 12);
    EXPECT_EQ(file->getModifiedTimeMicros(), int64_t(3155673600) * 1000000);
    EXPECT_EQ(file->getAccessedTimeMicros() / 1000000, statMicros(temp.file("notes.txt"), "%X") / 1000000);
    std::string birth = commandOutput("stat -c '%W' '" + temp.file("notes.txt") + "'");
    if (birth == "0")
        EXPECT_EQ(file->getCreatedTimeMicros(), -1);
    else
        EXPECT_EQ(file->getCreatedTimeMicros() / 1000000, statMicros(temp.file("notes.txt"), "%W") / 1000000);
    EXPECT_EQ(file->getAttributes(), 0);
    EXPECT_EQ(textOf(file->getURI()->toString()), textOf(fileURI(temp.file("notes.txt"))->toString()));

    // Half a second before 1970: the seconds count down, the fraction counts up.
    ASSERT_EQ(system(("touch -m -d '1969-12-31 23:59:59.5 UTC' '" + temp.file("notes.txt") + "'").c_str()), 0);
    P<IFileObject> old = make<CFileSystemFileObject>(*fileURI(temp.file("notes.txt")));
    EXPECT_EQ(old->getModifiedTimeMicros(), int64_t(2208988799500000));
}

TEST(FileSystemFileObjectTest, AFolderWithOrWithoutItsSlashIsOneObject) {
    TempFolder temp;
    std::filesystem::create_directory(temp.file("d"));
    P<IFileObject> bare = make<CFileSystemFileObject>(*fileURI(temp.file("d")));
    P<IFileObject> slash = make<CFileSystemFileObject>(*fileURI(temp.file("d") + "/"));
    for (const P<IFileObject>& folder : {bare, slash}) {
        EXPECT_TRUE(folder->isFolder());
        EXPECT_TRUE(folder->hasSubFolders());
        EXPECT_TRUE(folder->isFileSystemAncestor());
        EXPECT_EQ(folder->getType(), 1);
        EXPECT_EQ(textOf(folder->getName()), "d");
        EXPECT_EQ(folder->getSize(), 0);
    }
    EXPECT_EQ(bare->getModifiedTimeMicros(), slash->getModifiedTimeMicros());
}

TEST(FileSystemFileObjectTest, AMissingItemRaisesFileNotFoundWithItsURI) {
    TempFolder temp;
    for (const std::string& path : {temp.file("missing"), temp.file("missing/below"), temp.file("missing/")}) {
        P<IURI> uri = fileURI(path);
        try {
            make<CFileSystemFileObject>(*uri);
            ADD_FAILURE() << "no error for " << path;
        } catch (const CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI());
            EXPECT_EQ(textOf(error.getURI()->toString()), textOf(uri->toString()));
        }
    }
    EXPECT_THROW(make<CFileSystemFileObject>(*make<CURI>(String(u"file://server/share/x"))), CFileNotFoundError);
}

TEST(FileSystemFileObjectTest, ReadOnlyFollowsTheWriteBitsAndHiddenTheName) {
    TempFolder temp;
    std::string path = temp.file(".a");
    streamtest::writeBytes(path, "x");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    P<IFileObject> file = make<CFileSystemFileObject>(*fileURI(path));
    EXPECT_EQ(file->getAttributes(), 3);
    file->setAttributes(1);
    EXPECT_EQ(modeOf(path), mode_t(0644));
    EXPECT_EQ(file->getAttributes(), 1);
    // Hidden cannot be taken away from a dotted name, nor given to another.
    file->setAttributes(2);
    EXPECT_EQ(modeOf(path), mode_t(0444));
    EXPECT_EQ(file->getAttributes(), 3);

    std::string plain = temp.file("plain");
    streamtest::writeBytes(plain, "x");
    ASSERT_EQ(chmod(plain.c_str(), 02775), 0);
    EXPECT_EQ(CFileSystemFileObject::setFileAttributes(*fileURI(plain), 3), int32_t(win32::eFindReadOnly));
    EXPECT_EQ(modeOf(plain), mode_t(02555)); // every write bit goes, the others stay
    EXPECT_EQ(CFileSystemFileObject::setFileAttributes(*fileURI(plain), 0), 0);
    EXPECT_EQ(modeOf(plain), mode_t(02755)); // the owner's write bit comes back
}

TEST(FileSystemFileObjectTest, SettersOfMissingItemsRaiseWithoutURI) {
    TempFolder temp;
    for (auto call : {+[](const IURI& uri) { CFileSystemFileObject::setFileAttributes(uri, 2); },
                      +[](const IURI& uri) { CFileSystemFileObject::setFileCreatedTime(uri, 0); }}) {
        try {
            call(*fileURI(temp.file("gone")));
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& error) {
            EXPECT_FALSE(error.getURI());
        }
    }
}

TEST(FileSystemFileObjectTest, SettingTheCreationTimeLeavesTheDiskUnchanged) {
    TempFolder temp;
    std::string path = temp.file("f");
    streamtest::writeBytes(path, "x");
    std::string before = commandOutput("stat -c '%W %.9X %.9Y %.9Z' '" + path + "'");
    P<IFileObject> file = make<CFileSystemFileObject>(*fileURI(path));
    int64_t created = file->getCreatedTimeMicros();
    file->setCreatedTimeMicros(0);
    EXPECT_EQ(commandOutput("stat -c '%W %.9X %.9Y %.9Z' '" + path + "'"), before);
    EXPECT_EQ(file->getCreatedTimeMicros(), created);
}

// Types of a fake desktop: ".txt" files and folders; every icon asked for is a new URI.
class FakeType : public CObject, public virtual IFileType {
public:
    FakeType(const char16_t* name, const char16_t* icon) : m_name(name), m_icon(icon) {}
    P<IURI> getIconURI() override { return make<CURI>(String(m_icon)); }
    String getName() override { return String(m_name); }
    P<IConstEnum> getExtensions() override { return nullptr; }
    String getApplicationName() override { return String(u""); }
    P<IURI> getApplication() override { return nullptr; }

private:
    const char16_t* m_name;
    const char16_t* m_icon;
};

class FakeTypes : public CObject, public virtual IFileTypesManager {
public:
    P<IFileType> getFileType(const String& extension) override {
        asked.push_back(textOf(extension));
        if (extension->equals(u".txt"))
            return make<FakeType>(u"Plain text document", u"winsysicon:12");
        if (extension->equals(u"Directory"))
            return make<FakeType>(u"Folder", u"winsysicon:3");
        return nullptr;
    }
    P<IFileType> getFileTypeOf(const IURI&) override { return nullptr; }
    std::vector<std::string> asked;
};

// Puts a fake in the process-wide cell for one test.
class FileTypesScope {
public:
    explicit FileTypesScope(IFileTypesManager* fake) : m_saved(getFileTypesManager()) { getFileTypesManager() = fake; }
    ~FileTypesScope() { getFileTypesManager() = m_saved; }

private:
    P<IFileTypesManager> m_saved;
};

TEST(FileSystemFileObjectTest, IconsAreAskedOncePerFormAndTypesByExtension) {
    P<FakeTypes> types = make<FakeTypes>();
    FileTypesScope scope(types.get());
    TempFolder temp;
    streamtest::writeBytes(temp.file("a.txt"), "x");
    P<IFileObject> file = make<CFileSystemFileObject>(*fileURI(temp.file("a.txt")));
    P<IURI> closed = file->getIconURI(false);
    ASSERT_TRUE(closed);
    EXPECT_EQ(textOf(closed->toString()), "winsysicon:12");
    EXPECT_EQ(file->getIconURI(false).get(), closed.get());
    P<IURI> open = file->getIconURI(true);
    ASSERT_TRUE(open);
    EXPECT_NE(open.get(), closed.get()); // a slot of its own, asked once
    EXPECT_EQ(file->getIconURI(true).get(), open.get());
    EXPECT_EQ(types->asked, (std::vector<std::string>{".txt", ".txt"}));
    EXPECT_EQ(textOf(file->getTypeName()), "Plain text document");

    std::filesystem::create_directory(temp.file("d.txt"));
    P<IFileObject> folder = make<CFileSystemFileObject>(*fileURI(temp.file("d.txt") + "/"));
    EXPECT_EQ(textOf(folder->getIconURI(true)->toString()), "winsysicon:3");

    // Unknown types: no name, and a null icon that is kept like any other.
    streamtest::writeBytes(temp.file("data.xyz"), "x");
    streamtest::writeBytes(temp.file("noextension"), "x");
    types->asked.clear();
    for (const char* name : {"data.xyz", "noextension"}) {
        P<IFileObject> unknown = make<CFileSystemFileObject>(*fileURI(temp.file(name)));
        EXPECT_EQ(textOf(unknown->getTypeName()), "");
        EXPECT_FALSE(unknown->getIconURI(false));
        EXPECT_FALSE(unknown->getIconURI(false));
    }
    EXPECT_EQ(types->asked, (std::vector<std::string>{".xyz", ".xyz"}));
}

// A mount table whose mount points are folders of the test, over the fake udev.
class MountPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_temp.file("labelled"));
        std::filesystem::create_directory(m_temp.file("bare"));
        std::filesystem::create_directory(m_temp.file("ram"));
        std::ofstream table(m_temp.file("mountinfo"));
        table << "1 0 8:1 / " << m_temp.file("labelled") << " rw - ext4 /dev/sda1 rw\n"
              << "2 0 8:2 / " << m_temp.file("bare") << " rw - ext4 /dev/sda2 rw\n"
              << "3 0 0:40 / " << m_temp.file("ram") << " rw - tmpfs tmpfs rw\n";
        table.close();
        std::map<dev_t, win32::SDeviceFacts> devices;
        devices[makedev(8, 1)].label = "Data";
        devices[makedev(8, 1)].size = 1000204886016;
        devices[makedev(8, 1)].node = "/dev/null";
        devices[makedev(8, 2)].size = 4096;
        m_volumes = make<win32::CVolumeManager>(m_temp.file("mountinfo"), volumetest::fakeReader(devices));
    }

    TempFolder m_temp;
    P<win32::CVolumeManager> m_volumes;
};

TEST_F(MountPointTest, AMountPointIsNamedAfterItsLabelAndHasItsDevicesSize) {
    P<IFileObject> labelled = make<CFileSystemFileObject>(*fileURI(m_temp.file("labelled") + "/"), m_volumes.get());
    EXPECT_EQ(textOf(labelled->getName()), "Data (" + m_temp.file("labelled") + ")");
    EXPECT_EQ(labelled->getSize(), 1000204886016);
    EXPECT_TRUE(labelled->isFolder());
    EXPECT_EQ(labelled->getModifiedTimeMicros() / 1000000, statMicros("/dev/null", "%Y") / 1000000);

    P<IFileObject> bare = make<CFileSystemFileObject>(*fileURI(m_temp.file("bare")), m_volumes.get());
    EXPECT_EQ(textOf(bare->getName()), m_temp.file("bare"));
    EXPECT_EQ(bare->getSize(), 4096);
    EXPECT_EQ(bare->getModifiedTimeMicros(), 0); // no device node to read times from

    // No device at all: size and times stay 0.
    P<IFileObject> ram = make<CFileSystemFileObject>(*fileURI(m_temp.file("ram")), m_volumes.get());
    EXPECT_EQ(textOf(ram->getName()), m_temp.file("ram"));
    EXPECT_EQ(ram->getSize(), 0);
    EXPECT_EQ(ram->getCreatedTimeMicros(), 0);

    // A folder inside is a plain folder.
    std::filesystem::create_directory(m_temp.file("labelled/inner"));
    P<IFileObject> inner = make<CFileSystemFileObject>(*fileURI(m_temp.file("labelled/inner")), m_volumes.get());
    EXPECT_EQ(textOf(inner->getName()), "inner");
}

TEST(FileSystemFileObjectTest, TheRootIsTheSystemDiskAsLsblkSeesIt) {
    P<IFileObject> root = make<CFileSystemFileObject>(*fileURI("/"));
    EXPECT_TRUE(root->isFolder());
    std::string source = commandOutput("findmnt -n -o SOURCE /");
    std::string label = source.rfind("/dev/", 0) == 0 ? commandOutput("lsblk -n -o LABEL '" + source + "'") : "";
    // Labels come from the udev database; without it there are none to show.
    std::string name = textOf(root->getName());
    EXPECT_TRUE(name == "/" || (!label.empty() && name == label + " (/)")) << name;
    if (source.rfind("/dev/", 0) == 0) {
        std::string size = commandOutput("lsblk -b -d -n -o SIZE '" + source + "'");
        EXPECT_EQ(root->getSize(), std::stoll(size));
    }
}

} // namespace
