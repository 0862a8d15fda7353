#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/IURI.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CFileSystemVolume.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <vector>

using namespace tessel;
using tessel::win32::CFileSystemVolume;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

std::vector<std::string> rootsOf(IFileSystemVolume& volume) {
    std::vector<std::string> roots;
    P<IConstEnum> all = volume.getRootURIs();
    while (all->hasMoreElements())
        roots.push_back(textOf(dynamic_cast<IURI*>(all->next().get())->toString()));
    return roots;
}

TEST(FileSystemVolumeTest, RootsOfVolumeIDsAndPaths) {
    struct Case {
        const char16_t* text;
        const char* root;
    } cases[] = {
        {u"osfs:/mnt/d", "/mnt/d/"},
        {u"osfs:/mnt/d/", "/mnt/d/"},
        {u"osfs:/", "/"},
        {u"osfs:UUID=12AB-34CD", "UUID=12AB-34CD"},
        {u"/mnt/d", "/mnt/d"}, // a plain root keeps its text
        {u"/mnt/d/", "/mnt/d/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(make<CFileSystemVolume>(String(c.text))->getRoot()), c.root) << textOf(String(c.text));
    EXPECT_EQ(textOf(CFileSystemVolume::rootOfVolumeID(String(u"osfs:/media/usb disk"))), "/media/usb disk/");
}

TEST(FileSystemVolumeTest, IDsNamesAndRootsOverTheFixture) {
    P<win32::CVolumeManager> volumes = volumetest::fixtureVolumes();
    P<CFileSystemVolume> system = make<CFileSystemVolume>(String(u"/home"), volumes.get());
    EXPECT_EQ(textOf(system->getVolumeID()), "osfs:UUID=0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b");
    EXPECT_EQ(textOf(system->getName()), "System");
    EXPECT_EQ(rootsOf(*system), (std::vector<std::string>{"file:///", "file:///home/"}));

    P<CFileSystemVolume> byId = make<CFileSystemVolume>(system->getVolumeID(), volumes.get());
    EXPECT_EQ(textOf(byId->getVolumeID()), "osfs:UUID=0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b");
    EXPECT_EQ(textOf(byId->getName()), "System");
    EXPECT_EQ(rootsOf(*byId), (std::vector<std::string>{"file:///", "file:///home/"}));

    // Without a UUID the volume is named by its mount point.
    P<CFileSystemVolume> share = make<CFileSystemVolume>(String(u"osfs:/mnt/share"), volumes.get());
    EXPECT_EQ(textOf(share->getVolumeID()), "osfs:/mnt/share/");
    EXPECT_EQ(rootsOf(*share), (std::vector<std::string>{"file:///mnt/share/"}));

    // A folder that is no mount point names itself, when it exists.
    P<CFileSystemVolume> folder = make<CFileSystemVolume>(String(u"/proc/self/"), volumes.get());
    EXPECT_EQ(textOf(folder->getVolumeID()), "osfs:/proc/self/");
    EXPECT_TRUE(rootsOf(*folder).empty());
    P<CFileSystemVolume> missing = make<CFileSystemVolume>(String(u"/nonexistent/"), volumes.get());
    EXPECT_THROW(missing->getVolumeID(), CFileNotFoundError);

    // A volume that is not mounted has no roots and no label to read.
    P<CFileSystemVolume> gone = make<CFileSystemVolume>(String(u"osfs:UUID=0000-0000"), volumes.get());
    EXPECT_EQ(textOf(gone->getVolumeID()), "osfs:UUID=0000-0000");
    EXPECT_TRUE(rootsOf(*gone).empty());
    EXPECT_THROW(gone->getName(), CException);
}

TEST(FileSystemVolumeTest, DriveQueriesConcernTheURIsMountPoint) {
    P<win32::CVolumeManager> volumes = volumetest::fixtureVolumes();
    P<CFileSystemVolume> volume = make<CFileSystemVolume>(String(u"/"), volumes.get());
    EXPECT_EQ(volume->getDriveType(*uri(u"file:///media/cd/track.txt")), 5);
    EXPECT_TRUE(volume->isOpticalDrive(*uri(u"file:///media/cd/")));
    EXPECT_FALSE(volume->isOpticalDrive(*uri(u"file:///media/cdx")));
    EXPECT_EQ(volume->getDriveType(*uri(u"file:///run/user/1000")), 6);
    EXPECT_EQ(volume->getDriveType(*uri(u"file:///srv/data")), 3);
    EXPECT_TRUE(volume->isRemovable(*uri(u"file:///media/stick/song.mp3")));
    EXPECT_FALSE(volume->isRemovable(*uri(u"file:///srv/data")));
    EXPECT_TRUE(volume->isNetwork(*uri(u"file:///mnt/net/a/b")));
    EXPECT_FALSE(volume->isNetwork(*uri(u"file:///media/stick/")));
    EXPECT_EQ(textOf(volume->getPhysicalSerialNumber(*uri(u"file:///media/stick/a"))), "25");
    // Mounts without a disk have neither a serial nor removable media.
    EXPECT_EQ(textOf(volume->getPhysicalSerialNumber(*uri(u"file:///run/a"))), "");
    EXPECT_FALSE(volume->isRemovable(*uri(u"file:///mnt/net/a")));
    EXPECT_FALSE(volume->isRemovable(*uri(u"file:///proc/self")));
    EXPECT_EQ(textOf(volume->findVolumeRootPath(*uri(u"file:///media/usb%20disk/x"))), "/media/usb disk/");
    // Nothing local: no drive to ask.
    EXPECT_EQ(volume->getDriveType(*uri(u"http://example.org/a")), 0);
    EXPECT_EQ(textOf(volume->getPhysicalSerialNumber(*uri(u"http://example.org/a"))), "");
}

TEST(FileSystemVolumeTest, AHostIsANetworkDriveWithoutLookup) {
    // A mount table that cannot be read shows that nothing is looked up.
    P<win32::CVolumeManager> unreadable = make<win32::CVolumeManager>("/nonexistent/mountinfo");
    P<CFileSystemVolume> volume = make<CFileSystemVolume>(String(u"/"), unreadable.get());
    EXPECT_TRUE(volume->isNetwork(*uri(u"file://server/share/x")));
    EXPECT_FALSE(volume->isRemovable(*uri(u"file://server/share/x")));
    EXPECT_FALSE(volume->isOpticalDrive(*uri(u"file://server/share/x")));
    EXPECT_EQ(volume->getDriveType(*uri(u"file://server/share/x")), 0);
}

TEST(FileSystemVolumeTest, SpaceOfTheRootVolumeIsWhatStatvfsAndDfReport) {
    P<CFileSystemVolume> volume = make<CFileSystemVolume>(String(u"osfs:/"));
    struct statvfs before {};
    ASSERT_EQ(statvfs("/", &before), 0);
    const int64_t dfBefore = std::stoll(commandOutput("df -B1 --output=avail / | tail -n 1"));
    int64_t total = volume->getAvailableSpace();
    int64_t forCaller = volume->getAvailableSpaceForCaller();
    const int64_t dfAfter = std::stoll(commandOutput("df -B1 --output=avail / | tail -n 1"));
    struct statvfs after {};
    ASSERT_EQ(statvfs("/", &after), 0);
    volumetest::expectSpaceBetween(total, int64_t(before.f_bfree) * int64_t(before.f_frsize),
                                   int64_t(after.f_bfree) * int64_t(after.f_frsize));
    volumetest::expectSpaceBetween(forCaller, int64_t(before.f_bavail) * int64_t(before.f_frsize),
                                   int64_t(after.f_bavail) * int64_t(after.f_frsize));
    volumetest::expectSpaceBetween(forCaller, dfBefore, dfAfter);
    EXPECT_LE(forCaller, total);
}

TEST(FileSystemVolumeTest, DeviceLocationIsEmptyWhenTheVolumeParentIsNoDisk) {
    struct stat root {};
    ASSERT_EQ(stat("/", &root), 0);
    std::string sys = "/sys/dev/block/" + std::to_string(major(root.st_dev)) + ":" + std::to_string(minor(root.st_dev));
    struct stat node {};
    if (stat(sys.c_str(), &node) != 0)
        GTEST_SKIP() << "/ is not on a block device";
    if (stat((sys + "/partition").c_str(), &node) == 0)
        GTEST_SKIP() << "/ is on a partition, whose parent is a disk";
    // A whole disk mounted as it is: its parent is the disk's controller, not a disk.
    P<CFileSystemVolume> volume = make<CFileSystemVolume>(String(u"/"));
    EXPECT_EQ(textOf(volume->getDeviceLocation()), "");
}

TEST(FileSystemVolumeTest, TheFileSystemHandsOutVolumes) {
    P<IFileSystem> fileSystem = win32::createFileSystem();
    P<IFileSystemVolume> byId = fileSystem->getVolumeByID(String(u"osfs:/"));
    EXPECT_EQ(textOf(dynamic_cast<CFileSystemVolume*>(byId.get())->getRoot()), "/");
    EXPECT_THROW(fileSystem->getVolumeByID(String(u"zip:/x")), CInvalidVolumeIDError);
    P<IFileSystemVolume> ofProc = fileSystem->getVolume(*uri(u"file:///proc/self/status"));
    EXPECT_EQ(textOf(dynamic_cast<CFileSystemVolume*>(ofProc.get())->getRoot()), "/proc/");
    EXPECT_THROW(fileSystem->getVolume(*uri(u"http://example.org/")), CURITypeNotSupportedError);
}

} // namespace
