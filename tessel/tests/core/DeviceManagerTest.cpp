#include "tessel/CMemoryBlock.h"
#include "tessel/win32/CDeviceManager.h"
#include "tessel/win32/CVolumeManager.h"

#include "CommandOutput.h"
#include "CoreTestText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace tessel;
using namespace tessel::win32;

namespace {

// The sysfs path of the block device that holds "/", or empty.
std::string rootDeviceSyspath() {
    struct stat root {};
    if (stat("/", &root) != 0)
        return {};
    std::string link = "/sys/dev/block/" + std::to_string(major(root.st_dev)) + ":" + std::to_string(minor(root.st_dev));
    char resolved[PATH_MAX];
    return realpath(link.c_str(), resolved) ? resolved : "";
}

TEST(DeviceManagerTest, TheRootDeviceHasTheClassLsblkGivesItsType) {
    std::string syspath = rootDeviceSyspath();
    if (syspath.empty())
        GTEST_SKIP() << "/ is not on a block device";
    P<CDeviceManager> devices = make<CDeviceManager>(kVolumeDeviceClass);
    SDeviceRecord record;
    ASSERT_TRUE(devices->openDevice(record, syspath));
    EXPECT_EQ(record.syspath, syspath);
    std::string name = syspath.substr(syspath.find_last_of('/') + 1);
    std::string type = commandOutput("lsblk -d -n -o TYPE /dev/" + name);
    std::string expected = type == "part" ? "Volume" : type == "rom" ? "CDROM" : "DiskDrive";
    EXPECT_EQ(textOf(devices->getPropertyText(record, eDevicePropertyClass)), expected);

    // The volume's device is found by its name, and its parent is the next device up.
    CVolumeManager volumes;
    SDeviceRecord found;
    ASSERT_TRUE(devices->findVolumeDevice(found, volumes.getVolumeName(String(u"/"))));
    EXPECT_EQ(found.syspath, syspath);
    SDeviceRecord parent;
    ASSERT_TRUE(devices->getParent(parent, record));
    EXPECT_EQ(syspath.rfind(parent.syspath + "/", 0), 0u);

    // Properties that a device lacks are no text.
    P<CMemoryBlock> buffer = make<CMemoryBlock>();
    uint32_t propertyType = 0;
    EXPECT_FALSE(devices->getProperty(record, 9999, &propertyType, buffer.get()));
    EXPECT_EQ(textOf(devices->getPropertyText(record, 9999)), "");
}

TEST(DeviceManagerTest, UnknownDevicesAndVolumesAreNotFound) {
    P<CDeviceManager> devices = make<CDeviceManager>(kVolumeDeviceClass);
    SDeviceRecord record;
    EXPECT_FALSE(devices->openDevice(record, "/sys/devices/nonexistent"));
    EXPECT_FALSE(devices->openDevice(record, ""));
    EXPECT_FALSE(devices->findVolumeDevice(record, String(u"UUID=no-such-volume")));
    EXPECT_FALSE(devices->getParent(record, SDeviceRecord{"/sys/devices/nonexistent"}));
    EXPECT_EQ(textOf(devices->getPropertyText(SDeviceRecord{}, eDevicePropertyClass)), "");
}

} // namespace
