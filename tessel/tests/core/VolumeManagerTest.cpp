#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/win32/CVolumeManager.h"

#include "CommandOutput.h"
#include "CoreTestText.h"
#include "VolumeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

using namespace tessel;
using tessel::win32::CVolumeManager;

namespace {

std::vector<std::string> textsOf(const P<CConstArray>& list) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->getCount(); ++i)
        texts.push_back(textOf(String(dynamic_cast<IString*>(list->get(i)))));
    return texts;
}

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const CException& error) {
        return textOf(error.getMessage());
    }
    return "(nothing thrown)";
}

TEST(VolumeManagerTest, SerialNumbersDecodeHexadecimalPairsSecondFirst) {
    struct Case {
        std::string raw;
        std::string serial;
    } cases[] = {
        {"3532", "25"},
        {" 3532 ", "25"},
        {"3G32", "3G32"},          // not a hexadecimal digit
        {"353", "353"},            // not whole groups of four
        {"\x01\x02\x1f", ""},      // only control characters
        {"1F41", "1F41"},          // 0x1F lies outside 32 to 126
        {"7F41", "7F41"},          // and so does 0x7F
        {"\x03" "3532", "25"},     // leading control characters go first
        {"20412042", "A B"},       // decoded spaces are trimmed
        {"5a4d6b6C", "MZlk"},      // either case
        {"WD-WCC4E1234567", "WD-WCC4E1234567"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(CVolumeManager::decodeSerialNumber(c.raw)), c.serial) << "raw '" << c.raw << "'";
}

TEST(VolumeManagerTest, DriveTypesOfTheFixtureMounts) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    struct Case {
        const char16_t* drive;
        int32_t type;
    } cases[] = {
        {u"/", 3},
        {u" / ", 3},               // spaces around a drive are trimmed
        {u"/home", 3},             // a bind mount of the system disk
        {u"/run/", 6},             // tmpfs
        {u"/mnt/ram", 6},          // ramfs
        {u"/mnt/net", 4},          // nfs4
        {u"/mnt/share", 4},        // cifs
        {u"/mnt/ssh", 4},          // fuse.sshfs
        {u"/media/cd", 5},         // iso9660 on sr0
        {u"/media/stick", 2},      // the removable stick mounted last over an older mount
        {u"/media/usb disk", 3},   // a USB hard disk, mount point with an escaped space
        {u"/proc", 0},             // no device, not a drive
        {u"/media", 1},            // not a mount point
        {u"/media/cd/folder", 1},
        {u"relative", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumes->getDriveType(String(c.drive)), c.type) << textOf(String(c.drive));
    EXPECT_TRUE(volumes->isCdRom(String(u"/media/cd/")));
    EXPECT_FALSE(volumes->isCdRom(String(u"/")));
    EXPECT_TRUE(volumes->isRemote(String(u"/mnt/share")));
    EXPECT_FALSE(volumes->isRemote(String(u"/run")));
}

TEST(VolumeManagerTest, DrivesAreBlockAndNetworkMountsAndTheRoot) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    EXPECT_EQ(textsOf(volumes->getLogicalDrives()),
              (std::vector<std::string>{"/", "/mnt/net/", "/media/cd/", "/media/stick/", "/media/usb disk/", "/home/",
                                        "/mnt/share/", "/mnt/ssh/"}));
    // One name per volume: the system disk's two mounts share it, a volume without a
    // UUID is named by its mount point.
    EXPECT_EQ(textsOf(volumes->getVolumes()),
              (std::vector<std::string>{"UUID=0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b", "/mnt/net/", "/media/cd/",
                                        "UUID=12AB-34CD", "UUID=5e1f2a3b-0000-4000-8000-00000000abcd",
                                        "/mnt/share/", "/mnt/ssh/"}));
}

TEST(VolumeManagerTest, VolumeNamesMountPointsAndLabels) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    EXPECT_EQ(textOf(volumes->getVolumeName(String(u"/home"))), "UUID=0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b");
    EXPECT_EQ(textOf(volumes->getVolumeName(String(u"/mnt/net/"))), "/mnt/net/");
    EXPECT_EQ(textOf(volumes->getVolumeName(String(u"/mnt/net/sub"))), "");
    EXPECT_EQ(textsOf(volumes->getMountPoints(String(u"UUID=0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b"))),
              (std::vector<std::string>{"/", "/home/"}));
    EXPECT_EQ(textsOf(volumes->getMountPoints(String(u"/media/cd"))), (std::vector<std::string>{"/media/cd/"}));
    EXPECT_TRUE(textsOf(volumes->getMountPoints(String(u"UUID=0000-0000"))).empty());

    EXPECT_EQ(textOf(volumes->getVolumePathName(String(u"/media/usb disk/a/b.txt"))), "/media/usb disk/");
    EXPECT_EQ(textOf(volumes->getVolumePathName(String(u"/mnt/network"))), "/");
    EXPECT_EQ(textOf(volumes->getVolumePathName(String(u"a/b"))), "");

    EXPECT_EQ(textOf(volumes->getVolumeLabel(String(u"/media/stick/"))), "STICK");
    EXPECT_EQ(textOf(volumes->getVolumeLabel(String(u"/mnt/net"))), "");
    EXPECT_THROW(volumes->getVolumeLabel(String(u"/media")), CError);
}

TEST(VolumeManagerTest, StoragePropertiesOfTheDisks) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    std::vector<uint8_t> buffer(tessel::win32::kStorageBufferSize, 0xEE);
    volumes->getStorageProperties(String(u"/media/stick"), buffer.data(), buffer.size());
    EXPECT_EQ(buffer[tessel::win32::kStorageRemovableMediaOffset], 1);
    EXPECT_EQ(buffer[tessel::win32::kStorageBusTypeOffset], 7);
    EXPECT_EQ(buffer[tessel::win32::kStorageSerialNumberOffset], 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()) + 40), " 3532 ");
    EXPECT_EQ(buffer[100], 0); // cleared past the descriptor

    EXPECT_EQ(textOf(volumes->getSerialNumber(String(u"/media/stick"))), "25");
    EXPECT_EQ(textOf(volumes->getSerialNumber(String(u"/media/usb disk"))), "NOT-HEX!");
    EXPECT_EQ(textOf(volumes->getSerialNumber(String(u"/media/cd"))), ""); // no serial

    // Removable media, or a USB bus with fixed media; the ATA system disk is neither.
    EXPECT_TRUE(volumes->isRemovable(String(u"/media/stick")));
    EXPECT_TRUE(volumes->isRemovable(String(u"/media/usb disk")));
    EXPECT_FALSE(volumes->isRemovable(String(u"/")));
}

TEST(VolumeManagerTest, StoragePropertiesErrorsNameTheDrive) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    std::vector<uint8_t> buffer(64);
    EXPECT_EQ(errorOf([&] { volumes->getStorageProperties(String(u" /media "), buffer.data(), buffer.size()); }),
              "Error while retrieving storage properties for drive '/media' (Invalid drive letter).");
    EXPECT_EQ(errorOf([&] { volumes->getSerialNumber(String(u"c")); }),
              "Error while retrieving storage properties for drive 'c' (Invalid drive letter).");
    // A mount without a block device cannot be asked.
    EXPECT_EQ(errorOf([&] { volumes->getStorageProperties(String(u"/mnt/net"), buffer.data(), buffer.size()); }),
              "Error while retrieving storage properties for drive '/mnt/net' (No such device).");
    EXPECT_THROW(volumes->isRemovable(String(u"/run")), CError);
}

TEST(VolumeManagerTest, AMissingMountTableRaises) {
    CVolumeManager volumes("/nonexistent/mountinfo");
    EXPECT_THROW(volumes.getLogicalDrives(), CException);
}

TEST(VolumeManagerTest, SpaceIsWhatStatvfsAndDfReport) {
    CVolumeManager volumes;
    int64_t forCaller = 0;
    int64_t free = 0;
    struct statvfs before {};
    ASSERT_EQ(statvfs("/", &before), 0);
    const int64_t dfBefore = std::stoll(commandOutput("df -B1 --output=avail / | tail -n 1"));
    volumes.getAvailableSpace(String(u"/"), &forCaller, &free);
    const int64_t dfAfter = std::stoll(commandOutput("df -B1 --output=avail / | tail -n 1"));
    struct statvfs after {};
    ASSERT_EQ(statvfs("/", &after), 0);
    volumetest::expectSpaceBetween(forCaller, int64_t(before.f_bavail) * int64_t(before.f_frsize),
                                   int64_t(after.f_bavail) * int64_t(after.f_frsize));
    volumetest::expectSpaceBetween(free, int64_t(before.f_bfree) * int64_t(before.f_frsize),
                                   int64_t(after.f_bfree) * int64_t(after.f_frsize));
    volumetest::expectSpaceBetween(forCaller, dfBefore, dfAfter);
    volumes.getAvailableSpace(String(u"/"), nullptr, nullptr);
    EXPECT_THROW(volumes.getAvailableSpace(String(u"/nonexistent-folder"), &forCaller, nullptr), CException);
}

TEST(VolumeManagerTest, TheMachinesDrivesAreMountPointsFindmntLists) {
    CVolumeManager volumes;
    std::vector<std::string> drives = textsOf(volumes.getLogicalDrives());
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().back(), '/');
    EXPECT_NE(std::find(drives.begin(), drives.end(), "/"), drives.end());
    std::string targets = commandOutput("findmnt -rn -o TARGET");
    for (const std::string& drive : drives) {
        std::string target = drive.size() > 1 ? drive.substr(0, drive.size() - 1) : drive;
        // findmnt writes a space in a target as \x20.
        std::string escaped;
        for (char c : target)
            escaped += c == ' ' ? std::string("\\x20") : std::string(1, c);
        EXPECT_NE(("\n" + targets + "\n").find("\n" + escaped + "\n"), std::string::npos) << drive;
    }
    EXPECT_EQ(textOf(volumes.getVolumePathName(String(u"/proc/self"))), "/proc/");
    EXPECT_EQ(volumes.getDriveType(String(u"/")), 3);
    EXPECT_EQ(volumes.getDriveType(String(u"/proc")), 0);
}

} // namespace

namespace {

TEST(VolumeManagerTest, TheRootDriveAsLsblkSeesIt) {
    std::string source = commandOutput("findmnt -n -o SOURCE /");
    struct stat data {};
    if (source.rfind("/dev/", 0) != 0 || stat(source.c_str(), &data) != 0 || !S_ISBLK(data.st_mode))
        GTEST_SKIP() << "/ is not mounted from a block device";
    CVolumeManager volumes;
    std::string removable = commandOutput("lsblk -d -n -o RM '" + source + "'");
    std::string transport = commandOutput("lsblk -d -n -o TRAN \"$(lsblk -n -s -o PATH '" + source + "' | tail -n 1)\"");
    bool expected = removable.find('1') != std::string::npos || transport.find("usb") != std::string::npos;
    EXPECT_EQ(volumes.isRemovable(String(u"/")), expected);
    // Labels, UUIDs and serials live in the udev database, which lsblk reads as well.
    if (stat("/run/udev/data", &data) != 0)
        GTEST_SKIP() << "no udev database";
    EXPECT_EQ(textOf(volumes.getVolumeLabel(String(u"/"))), commandOutput("lsblk -n -o LABEL '" + source + "'"));
    std::string uuid = commandOutput("lsblk -n -o UUID '" + source + "'");
    EXPECT_EQ(textOf(volumes.getVolumeName(String(u"/"))), uuid.empty() ? "/" : "UUID=" + uuid);
}

} // namespace
