#pragma once

#include "tessel/win32/CVolumeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <sys/sysmacros.h>

// The mount table of tests/data/volumes and what a fake udev knows of its devices.
namespace volumetest {

inline std::string fixtureMountInfo() {
    return std::string(TESSEL_TEST_DATA) + "/volumes/mountinfo";
}

inline std::map<dev_t, tessel::win32::SDeviceFacts> fixtureDevices() {
    using tessel::win32::SDeviceFacts;
    std::map<dev_t, SDeviceFacts> devices;
    SDeviceFacts system;
    system.label = "System";
    system.uuid = "0b4a9c1e-5d2f-4e31-9a7b-1c2d3e4f5a6b";
    system.serial = "WD-WCC4E1234567";
    system.bus = "ata";
    system.location = "pci-0000:00:17.0-ata-1";
    system.size = 500107862016;
    system.node = "/dev/sda1";
    devices[makedev(8, 1)] = system;
    SDeviceFacts disc;
    disc.label = "DISC_01";
    disc.bus = "ata";
    disc.cdrom = true;
    disc.node = "/dev/sr0";
    devices[makedev(11, 0)] = disc;
    SDeviceFacts hidden;
    hidden.label = "OLD";
    hidden.uuid = "AAAA-BBBB";
    hidden.bus = "ata";
    hidden.node = "/dev/sdb1";
    devices[makedev(8, 17)] = hidden;
    SDeviceFacts usbDisk;
    usbDisk.uuid = "5e1f2a3b-0000-4000-8000-00000000abcd";
    usbDisk.bus = "usb";
    usbDisk.serial = "NOT-HEX!";
    usbDisk.node = "/dev/sdc1";
    devices[makedev(8, 33)] = usbDisk;
    SDeviceFacts stick;
    stick.label = "STICK";
    stick.uuid = "12AB-34CD";
    stick.bus = "usb";
    stick.removable = true;
    stick.serial = " 3532 ";
    stick.node = "/dev/sdd1";
    devices[makedev(8, 49)] = stick;
    return devices;
}

inline tessel::win32::DeviceFactsReader fakeReader(std::map<dev_t, tessel::win32::SDeviceFacts> devices) {
    return [devices](dev_t device, tessel::win32::SDeviceFacts& facts) {
        auto it = devices.find(device);
        if (it == devices.end())
            return false;
        facts = it->second;
        return true;
    };
}

inline tessel::P<tessel::win32::CVolumeManager> fixtureVolumes() {
    return tessel::make<tessel::win32::CVolumeManager>(fixtureMountInfo(), fakeReader(fixtureDevices()));
}

// Free space moves while other tests write to the same disk: an answer taken between two
// samples lies between them, give or take a little.
inline void expectSpaceBetween(int64_t value, int64_t before, int64_t after) {
    constexpr int64_t slack = 64LL << 20;
    EXPECT_GE(value, std::min(before, after) - slack);
    EXPECT_LE(value, std::max(before, after) + slack);
}

} // namespace volumetest
