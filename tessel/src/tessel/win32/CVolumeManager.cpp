#include "tessel/win32/CVolumeManager.h"

#include "tessel/CException.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/win32/win32Errors.h"
#include "tessel/win32/utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <libmount/libmount.h>
#include <libudev.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace tessel::win32 {

namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

bool isNetworkType(const std::string& fstype) {
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* type) { return fstype == type; });
}

bool isOpticalType(const std::string& fstype) {
    return fstype == "iso9660" || fstype == "udf";
}

std::string property(struct udev_device* device, const char* name) {
    const char* value = device ? udev_device_get_property_value(device, name) : nullptr;
    return value ? value : "";
}

int32_t busTypeOf(const SDeviceFacts& facts) {
    static const struct {
        const char* bus;
        int32_t type;
    } kBuses[] = {{"usb", eBusUsb}, {"ata", eBusAta}, {"scsi", eBusScsi}, {"ieee1394", eBus1394}, {"nvme", eBusNvme}};
    for (const auto& entry : kBuses)
        if (facts.bus == entry.bus)
            return entry.type;
    if (facts.node.rfind("/dev/mmcblk", 0) == 0)
        return eBusMmc;
    return eBusUnknown;
}

void putUint32(uint8_t* buffer, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        buffer[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

uint32_t getUint32(const uint8_t* buffer, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | buffer[offset + size_t(i)];
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One hexadecimal pair as a printable character, or -1.
int decodePair(char high, char low) {
    int h = hexDigit(high);
    int l = hexDigit(low);
    if (h < 0 || l < 0)
        return -1;
    int value = h * 16 + l;
    return value >= 32 && value <= 126 ? value : -1;
}

[[noreturn]] void throwStorageError(const std::string& drive, const String& detail) {
    String text = localize(String(u"tessel.CVolumeManager.GetStoragePropertiesFailed"),
                           String(u"Error while retrieving storage properties for drive '%DRIVE%' (%MSG%)."));
    text = String::replaceAll(text, String(u"%DRIVE%"), stringOfUtf8(drive));
    text = String::replaceAll(text, String(u"%MSG%"), detail);
    throw CError(text);
}

} // namespace

bool readUdevDeviceFacts(dev_t device, SDeviceFacts& facts) {
    struct udev* udev = udev_new();
    if (!udev)
        return false;
    struct udev_device* node = udev_device_new_from_devnum(udev, 'b', device);
    if (!node) {
        udev_unref(udev);
        return false;
    }
    facts.label = property(node, "ID_FS_LABEL");
    facts.uuid = property(node, "ID_FS_UUID");
    const char* devnode = udev_device_get_devnode(node);
    facts.node = devnode ? devnode : "";
    const char* sectors = udev_device_get_sysattr_value(node, "size");
    facts.size = sectors ? int64_t(std::strtoll(sectors, nullptr, 10)) * 512 : -1;
    const char* type = udev_device_get_devtype(node);
    // The parent is owned by the child and goes with it.
    struct udev_device* disk = type && std::strcmp(type, "disk") == 0
                                   ? node
                                   : udev_device_get_parent_with_subsystem_devtype(node, "block", "disk");
    if (disk) {
        facts.serial = property(disk, "ID_SERIAL_SHORT");
        facts.bus = property(disk, "ID_BUS");
        facts.location = property(disk, "ID_PATH");
        const char* removable = udev_device_get_sysattr_value(disk, "removable");
        facts.removable = removable && std::strcmp(removable, "1") == 0;
        const char* name = udev_device_get_sysname(disk);
        facts.cdrom = property(disk, "ID_CDROM") == "1" || (name && std::strncmp(name, "sr", 2) == 0);
    }
    udev_device_unref(node);
    udev_unref(udev);
    return true;
}

CVolumeManager::CVolumeManager(std::string mountInfoPath, DeviceFactsReader reader)
    : m_mountInfoPath(std::move(mountInfoPath)), m_reader(reader ? std::move(reader) : &readUdevDeviceFacts) {}

std::vector<SMountEntry> CVolumeManager::readMounts() {
    std::vector<SMountEntry> mounts;
    struct libmnt_table* table = mnt_new_table();
    if (!table)
        throwWin32Error(ENOMEM);
    int result = mnt_table_parse_file(table, m_mountInfoPath.c_str());
    if (result != 0) {
        mnt_unref_table(table);
        throwWin32Error(result < 0 ? -result : EINVAL);
    }
    struct libmnt_iter* iter = mnt_new_iter(MNT_ITER_FORWARD);
    struct libmnt_fs* fs = nullptr;
    while (iter && mnt_table_next_fs(table, iter, &fs) == 0) {
        const char* target = mnt_fs_get_target(fs);
        if (!target || target[0] != '/')
            continue;
        SMountEntry entry;
        entry.target = withSlash(target);
        const char* fstype = mnt_fs_get_fstype(fs);
        entry.fstype = fstype ? fstype : "";
        const char* source = mnt_fs_get_source(fs);
        entry.source = source ? source : "";
        // A file system on a block device shows its number; some (btrfs) show an
        // anonymous one and name the device as their source.
        struct stat node {};
        if (entry.source.rfind("/dev/", 0) == 0 && ::stat(entry.source.c_str(), &node) == 0 && S_ISBLK(node.st_mode))
            entry.device = node.st_rdev;
        else if (major(mnt_fs_get_devno(fs)) != 0)
            entry.device = mnt_fs_get_devno(fs);
        mounts.push_back(std::move(entry));
    }
    mnt_free_iter(iter);
    mnt_unref_table(table);
    return mounts;
}

bool CVolumeManager::findMount(const std::string& drive, SMountEntry& entry) {
    std::string trimmed = trimSpaces(drive);
    if (trimmed.empty() || trimmed.front() != '/')
        return false;
    std::string target = withSlash(trimmed);
    std::vector<SMountEntry> mounts = readMounts();
    // The mount made last over a target is the one that shows.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        if (it->target == target) {
            entry = *it;
            return true;
        }
    }
    return false;
}

bool CVolumeManager::readFacts(const SMountEntry& entry, SDeviceFacts& facts) {
    return entry.device != 0 && m_reader(entry.device, facts);
}

int32_t CVolumeManager::driveTypeOf(const SMountEntry& entry) {
    if (isNetworkType(entry.fstype))
        return eDriveRemote;
    if (entry.fstype == "tmpfs" || entry.fstype == "ramfs")
        return eDriveRamDisk;
    if (isOpticalType(entry.fstype))
        return eDriveCdRom;
    SDeviceFacts facts;
    if (readFacts(entry, facts))
        return facts.cdrom ? eDriveCdRom : facts.removable ? eDriveRemovable : eDriveFixed;
    if (entry.device != 0 || entry.target == "/")
        return eDriveFixed;
    return eDriveUnknown;
}

String CVolumeManager::volumeNameOf(const SMountEntry& entry) {
    SDeviceFacts facts;
    if (readFacts(entry, facts) && !facts.uuid.empty())
        return stringOfUtf8("UUID=" + facts.uuid);
    return stringOfUtf8(entry.target);
}

P<CConstArray> CVolumeManager::getLogicalDrives() {
    P<CConstArray> drives = newConstArray();
    std::vector<std::string> seen;
    for (const SMountEntry& entry : readMounts()) {
        if (entry.device == 0 && !isNetworkType(entry.fstype) && entry.target != "/")
            continue;
        if (std::find(seen.begin(), seen.end(), entry.target) != seen.end())
            continue;
        seen.push_back(entry.target);
        drives->add(stringOfUtf8(entry.target).operator->());
    }
    return drives;
}

int32_t CVolumeManager::getDriveType(const String& drive) {
    SMountEntry entry;
    if (!findMount(utf8Of(drive), entry))
        return eDriveNoRootDir;
    return driveTypeOf(entry);
}

bool CVolumeManager::isCdRom(const String& drive) {
    return getDriveType(drive) == eDriveCdRom;
}

bool CVolumeManager::isRemote(const String& drive) {
    return getDriveType(drive) == eDriveRemote;
}

bool CVolumeManager::isRemovable(const String& drive) {
    std::vector<uint8_t> buffer(kStorageBufferSize);
    getStorageProperties(drive, buffer.data(), buffer.size());
    uint32_t bus = getUint32(buffer.data(), kStorageBusTypeOffset);
    if (buffer[kStorageRemovableMediaOffset] != 0 || bus == eBus1394 || bus == eBusFibre || bus == eBusUsb ||
        bus == eBusSd || bus == eBusMmc)
        return true;
    return getDriveType(drive) == eDriveRemovable;
}

void CVolumeManager::getAvailableSpace(const String& path, int64_t* availableToCaller, int64_t* totalFree) {
    std::string local = withSlash(utf8Of(path));
    struct statvfs data {};
    if (::statvfs(local.c_str(), &data) != 0)
        throwWin32Error(errno);
    if (availableToCaller)
        *availableToCaller = int64_t(data.f_bavail) * int64_t(data.f_frsize);
    if (totalFree)
        *totalFree = int64_t(data.f_bfree) * int64_t(data.f_frsize);
}

String CVolumeManager::getVolumeLabel(const String& root) {
    SMountEntry entry;
    if (!findMount(utf8Of(root), entry))
        throwWin32Error(EINVAL);
    SDeviceFacts facts;
    readFacts(entry, facts);
    return stringOfUtf8(facts.label);
}

String CVolumeManager::getVolumePathName(const String& path) {
    std::string local = utf8Of(path);
    if (local.empty() || local.front() != '/')
        return String(u"");
    char resolved[PATH_MAX];
    if (::realpath(local.c_str(), resolved))
        local = resolved;
    local = withSlash(local);
    std::string best;
    for (const SMountEntry& entry : readMounts())
        if (local.compare(0, entry.target.size(), entry.target) == 0 && entry.target.size() > best.size())
            best = entry.target;
    return stringOfUtf8(best);
}

String CVolumeManager::getVolumeName(const String& path) {
    SMountEntry entry;
    if (!findMount(utf8Of(path), entry))
        return String(u"");
    return volumeNameOf(entry);
}

P<CConstArray> CVolumeManager::getMountPoints(const String& volumeName) {
    P<CConstArray> points = newConstArray();
    std::string name = utf8Of(volumeName);
    std::vector<std::string> seen;
    if (name.rfind("UUID=", 0) == 0) {
        for (const SMountEntry& entry : readMounts()) {
            SDeviceFacts facts;
            if (!readFacts(entry, facts) || "UUID=" + facts.uuid != name)
                continue;
            if (std::find(seen.begin(), seen.end(), entry.target) != seen.end())
                continue;
            seen.push_back(entry.target);
            points->add(stringOfUtf8(entry.target).operator->());
        }
    } else {
        SMountEntry entry;
        if (findMount(name, entry))
            points->add(stringOfUtf8(entry.target).operator->());
    }
    return points;
}

P<CConstArray> CVolumeManager::getVolumes() {
    P<CConstArray> volumes = newConstArray();
    std::vector<std::string> seen;
    P<CConstArray> drives = getLogicalDrives();
    for (int32_t i = 0; i < drives->getCount(); ++i) {
        std::string name = utf8Of(getVolumeName(String(dynamic_cast<IString*>(drives->get(i)))));
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        volumes->add(stringOfUtf8(name).operator->());
    }
    return volumes;
}

void CVolumeManager::getStorageProperties(const String& drive, uint8_t* buffer, size_t size) {
    std::string text = trimSpaces(utf8Of(drive));
    SMountEntry entry;
    if (!findMount(text, entry))
        throwStorageError(text, String(u"Invalid drive letter"));
    SDeviceFacts facts;
    if (!readFacts(entry, facts))
        throwStorageError(text, getWin32ErrorText(ENODEV));
    if (!buffer || size == 0)
        return;
    std::memset(buffer, 0, size);
    if (size < kStorageDescriptorHeaderSize)
        return;
    size_t serialOffset = facts.serial.empty() ? 0 : kStorageDescriptorHeaderSize;
    size_t total = serialOffset ? serialOffset + facts.serial.size() + 1 : kStorageDescriptorHeaderSize;
    putUint32(buffer, 0, uint32_t(kStorageDescriptorHeaderSize));
    putUint32(buffer, 4, uint32_t(total));
    buffer[kStorageRemovableMediaOffset] = facts.removable ? 1 : 0;
    putUint32(buffer, kStorageBusTypeOffset, uint32_t(busTypeOf(facts)));
    // A serial that does not fit with its terminator is left out.
    if (serialOffset && total <= size) {
        putUint32(buffer, kStorageSerialNumberOffset, uint32_t(serialOffset));
        std::memcpy(buffer + serialOffset, facts.serial.data(), facts.serial.size());
    }
}

String CVolumeManager::getSerialNumber(const String& drive) {
    std::vector<uint8_t> buffer(kStorageBufferSize);
    getStorageProperties(drive, buffer.data(), buffer.size());
    uint32_t offset = getUint32(buffer.data(), kStorageSerialNumberOffset);
    if (offset == 0 || offset >= buffer.size())
        return String(u"");
    const char* start = reinterpret_cast<const char*>(buffer.data() + offset);
    return decodeSerialNumber(std::string(start, strnlen(start, buffer.size() - offset)));
}

String CVolumeManager::decodeSerialNumber(const std::string& raw) {
    std::string serial = trimSpaces(raw);
    size_t first = 0;
    while (first < serial.size() && static_cast<unsigned char>(serial[first]) <= 31)
        ++first;
    serial.erase(0, first);
    if (serial.empty())
        return String(u"");
    std::string decoded;
    bool valid = serial.size() % 4 == 0;
    for (size_t i = 0; valid && i < serial.size(); i += 4) {
        // Each group holds two pairs, the second one first.
        int a = decodePair(serial[i + 2], serial[i + 3]);
        int b = decodePair(serial[i], serial[i + 1]);
        valid = a >= 0 && b >= 0;
        if (valid) {
            decoded.push_back(char(a));
            decoded.push_back(char(b));
        }
    }
    return stringOfUtf8(trimSpaces(valid ? decoded : serial));
}

String CVolumeManager::getDeviceVolumeName(dev_t device) {
    for (const SMountEntry& entry : readMounts())
        if (entry.device == device)
            return volumeNameOf(entry);
    return String(u"");
}

} // namespace tessel::win32
