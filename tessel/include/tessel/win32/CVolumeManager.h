#pragma once

#include "tessel/CConstArray.h"
#include "tessel/CObject.h"
#include "tessel/String.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tessel::win32 {

// The drive types, numbered as the system's callers know them.
enum EDriveType : int32_t {
    eDriveUnknown = 0,
    eDriveNoRootDir = 1,
    eDriveRemovable = 2,
    eDriveFixed = 3,
    eDriveRemote = 4,
    eDriveCdRom = 5,
    eDriveRamDisk = 6,
};

// Bus types of the storage descriptor.
enum EStorageBusType : int32_t {
    eBusUnknown = 0,
    eBusScsi = 1,
    eBusAta = 3,
    eBus1394 = 4,
    eBusFibre = 6,
    eBusUsb = 7,
    eBusSd = 12,
    eBusMmc = 13,
    eBusNvme = 17,
};

// Offsets of the storage descriptor that `getStorageProperties` writes.
constexpr size_t kStorageRemovableMediaOffset = 10;
constexpr size_t kStorageSerialNumberOffset = 24;
constexpr size_t kStorageBusTypeOffset = 28;
constexpr size_t kStorageDescriptorHeaderSize = 40;
constexpr size_t kStorageBufferSize = 10000;

// What udev and sysfs tell of the block device behind a mount.
struct SDeviceFacts {
    std::string label;        // ID_FS_LABEL of the mounted device
    std::string uuid;         // ID_FS_UUID of the mounted device
    std::string serial;       // ID_SERIAL_SHORT of its disk
    std::string bus;          // ID_BUS of its disk
    std::string location;     // ID_PATH of its disk
    bool removable = false;   // the disk's "removable" attribute
    bool cdrom = false;       // ID_CDROM, or an "sr" disk
    int64_t size = -1;        // bytes of the mounted device; -1 unknown
    std::string node;         // its device node
};

// Fills the facts of a block device number; false when there is no such device.
using DeviceFactsReader = std::function<bool(dev_t device, SDeviceFacts& facts)>;

// The udev reader: false when udev is not available or does not know the device.
bool readUdevDeviceFacts(dev_t device, SDeviceFacts& facts);

// One line of the mount table.
struct SMountEntry {
    std::string target; // ends with "/"
    std::string fstype;
    std::string source;
    dev_t device = 0;   // the block device, 0 for none
};

// Volume facts on Linux. The drives are the mount points: block-device and network
// mounts and "/", read anew from the mount table on every call; a path's drive is the
// mount point that is its longest prefix. A volume's name is "UUID=" and the file-system
// UUID where udev knows one, else its mount point.
class CVolumeManager : public CObject {
public:
    explicit CVolumeManager(std::string mountInfoPath = "/proc/self/mountinfo", DeviceFactsReader reader = {});

    // The mount points of the drives, each ending with "/"; a table that cannot be read
    // raises the system error.
    P<CConstArray> getLogicalDrives();
    // eDriveNoRootDir for a text that is no mount point.
    int32_t getDriveType(const String& drive);
    bool isCdRom(const String& drive);
    bool isRemote(const String& drive);
    // Removable media or a bus of a removable kind, else the removable drive type. Errors
    // of the storage query pass on.
    bool isRemovable(const String& drive);
    // Either out value may be null. Errors of statvfs raise the system error.
    void getAvailableSpace(const String& path, int64_t* availableToCaller, int64_t* totalFree);
    // The label, empty when the volume has none; a text that is no mount point raises.
    String getVolumeLabel(const String& root);
    // The mount point holding the path, ending with "/"; empty for a relative path.
    String getVolumePathName(const String& path);
    // The volume name of a mount point; empty for any other path.
    String getVolumeName(const String& path);
    // The mount points of a volume name, each ending with "/"; empty when none.
    P<CConstArray> getMountPoints(const String& volumeName);
    // The volume names of the drives.
    P<CConstArray> getVolumes();
    // Writes the storage descriptor of the drive's disk into the buffer (cleared first);
    // CError "Error while retrieving storage properties for drive '%DRIVE%' (%MSG%).".
    void getStorageProperties(const String& drive, uint8_t* buffer, size_t size);
    String getSerialNumber(const String& drive);

    // The serial as the storage descriptor holds it, decoded where it is hexadecimal pairs.
    static String decodeSerialNumber(const std::string& raw);

    // The volume name of the first mount of a block device; empty when it is not mounted.
    String getDeviceVolumeName(dev_t device);
    // The mount whose target is the drive text (trailing "/" optional); false for none.
    bool findMount(const std::string& drive, SMountEntry& entry);
    // The facts of a mount's device; false for a mount without a known block device.
    bool readFacts(const SMountEntry& entry, SDeviceFacts& facts);

private:
    std::vector<SMountEntry> readMounts();
    int32_t driveTypeOf(const SMountEntry& entry);
    String volumeNameOf(const SMountEntry& entry);

    std::string m_mountInfoPath;
    DeviceFactsReader m_reader;
};

} // namespace tessel::win32
