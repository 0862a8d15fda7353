#include "tessel/win32/CWmiVolumeManager.h"

#include "CoreTestText.h"
#include "VolumeTestSupport.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::win32;

namespace {

TEST(WmiVolumeManagerTest, FactsOfTheFixtureDrives) {
    P<CVolumeManager> volumes = volumetest::fixtureVolumes();
    P<CWmiVolumeManager> wmi = make<CWmiVolumeManager>(volumes.get());

    EXPECT_EQ(textOf(wmi->getVolumeLabel(String(u"/media/stick/"))), "STICK");
    EXPECT_EQ(wmi->getLastResult(), 0);
    // Without a label, the drive as it was given, trimmed of spaces.
    EXPECT_EQ(textOf(wmi->getVolumeLabel(String(u" /media/cd "))), "DISC_01");
    EXPECT_EQ(textOf(wmi->getVolumeLabel(String(u" /mnt/share/ "))), "/mnt/share/");

    EXPECT_EQ(textOf(wmi->getSerialNumber(String(u"/media/stick"))), "12AB34CD");
    EXPECT_EQ(textOf(wmi->getSerialNumberDecimal(String(u"/media/stick"))), "313210061");
    EXPECT_EQ(textOf(wmi->getSerialNumber(String(u"/"))), "0B4A9C1E5D2F4E319A7B1C2D3E4F5A6B");
    EXPECT_EQ(textOf(wmi->getSerialNumberDecimal(String(u"/"))), ""); // wider than 64 bits
    EXPECT_EQ(textOf(wmi->getSerialNumber(String(u"/media/cd"))), ""); // neither UUID nor serial

    EXPECT_EQ(wmi->getDriveType(String(u"/")), 3);
    EXPECT_EQ(wmi->getDriveType(String(u"/media/usb disk")), 7); // a USB hard disk
    EXPECT_EQ(wmi->getDriveType(String(u"/media/stick")), 2);
    EXPECT_EQ(wmi->getDriveType(String(u"/mnt/net")), 4);
}

TEST(WmiVolumeManagerTest, UnknownDrivesGiveTheDefaultsAndAResult) {
    P<CWmiVolumeManager> wmi = make<CWmiVolumeManager>(volumetest::fixtureVolumes().get());
    EXPECT_EQ(wmi->getAvailableSpace(String(u"  ")), -1);
    EXPECT_EQ(wmi->getLastResult(), CWmiVolumeManager::kInvalidArg);
    EXPECT_EQ(textOf(wmi->getSerialNumber(String(u"/media"))), "");
    EXPECT_EQ(wmi->getLastResult(), CWmiVolumeManager::kNotFound);
    EXPECT_EQ(wmi->getDriveType(String(u"/media")), 0);
    EXPECT_EQ(textOf(wmi->getSerialNumberDecimal(String(u"/media"))), "");
    EXPECT_EQ(textOf(wmi->getVolumeLabel(String(u"/media"))), "/media");
}

TEST(WmiVolumeManagerTest, FreeSpaceOfTheRoot) {
    P<CWmiVolumeManager> wmi = make<CWmiVolumeManager>();
    CVolumeManager volumes;
    int64_t free = 0;
    volumes.getAvailableSpace(String(u"/"), nullptr, &free);
    EXPECT_NEAR(double(wmi->getAvailableSpace(String(u"/"))), double(free), double(64LL << 20));
    EXPECT_EQ(wmi->getLastResult(), 0);
}

} // namespace
