#include "tessel/win32/CDeviceManager.h"

#include "tessel/CMemoryBlock.h"
#include "tessel/win32/CVolumeManager.h"
#include "tessel/win32/utf8Text.h"

#include <cstring>
#include <libudev.h>

namespace tessel::win32 {

namespace {

// Owns one udev device for the length of a query.
class CUdevDevice {
public:
    CUdevDevice(struct udev* udev, const std::string& syspath)
        : m_device(udev && !syspath.empty() ? udev_device_new_from_syspath(udev, syspath.c_str()) : nullptr) {}
    ~CUdevDevice() {
        if (m_device)
            udev_device_unref(m_device);
    }
    CUdevDevice(const CUdevDevice&) = delete;
    CUdevDevice& operator=(const CUdevDevice&) = delete;
    struct udev_device* get() const { return m_device; }

private:
    struct udev_device* m_device;
};

std::string classOf(struct udev_device* device) {
    const char* subsystem = udev_device_get_subsystem(device);
    if (!subsystem)
        return {};
    if (std::strcmp(subsystem, "block") != 0)
        return subsystem;
    const char* type = udev_device_get_devtype(device);
    if (type && std::strcmp(type, "partition") == 0)
        return "Volume";
    const char* cdrom = udev_device_get_property_value(device, "ID_CDROM");
    const char* name = udev_device_get_sysname(device);
    if ((cdrom && std::strcmp(cdrom, "1") == 0) || (name && std::strncmp(name, "sr", 2) == 0))
        return "CDROM";
    return "DiskDrive";
}

} // namespace

CDeviceManager::CDeviceManager(const char* deviceClass, CVolumeManager* volumes)
    : m_class(deviceClass ? deviceClass : ""), m_volumes(volumes), m_udev(udev_new()) {
    if (!m_volumes)
        m_volumes = make<CVolumeManager>();
}

CDeviceManager::~CDeviceManager() {
    if (m_udev)
        udev_unref(m_udev);
}

bool CDeviceManager::findVolumeDevice(SDeviceRecord& record, const String& volumeName) {
    if (!m_udev)
        return false;
    struct udev_enumerate* enumerate = udev_enumerate_new(m_udev);
    if (!enumerate)
        return false;
    bool found = false;
    std::string wanted = utf8Of(volumeName);
    if (udev_enumerate_add_match_subsystem(enumerate, m_class.c_str()) >= 0 &&
        udev_enumerate_scan_devices(enumerate) >= 0) {
        struct udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
            const char* syspath = udev_list_entry_get_name(entry);
            CUdevDevice device(m_udev, syspath ? syspath : "");
            if (!device.get() || !udev_device_get_devnode(device.get()))
                continue;
            dev_t number = udev_device_get_devnum(device.get());
            if (number == 0 || utf8Of(m_volumes->getDeviceVolumeName(number)) != wanted)
                continue;
            record.syspath = syspath;
            found = true;
            break;
        }
    }
    udev_enumerate_unref(enumerate);
    return found;
}

bool CDeviceManager::openDevice(SDeviceRecord& record, const std::string& instance) {
    CUdevDevice device(m_udev, instance);
    if (!device.get())
        return false;
    record.syspath = udev_device_get_syspath(device.get());
    return true;
}

bool CDeviceManager::getParent(SDeviceRecord& parent, const SDeviceRecord& record) {
    CUdevDevice device(m_udev, record.syspath);
    // The parent belongs to the child.
    struct udev_device* up = device.get() ? udev_device_get_parent(device.get()) : nullptr;
    if (!up)
        return false;
    return openDevice(parent, udev_device_get_syspath(up));
}

bool CDeviceManager::getProperty(const SDeviceRecord& record, uint32_t property, uint32_t* type,
                                 IMemoryBlock* buffer) {
    CUdevDevice device(m_udev, record.syspath);
    if (!device.get() || !buffer)
        return false;
    std::string value;
    if (property == eDevicePropertyClass) {
        value = classOf(device.get());
    } else if (property == eDevicePropertyLocationInformation) {
        const char* path = udev_device_get_property_value(device.get(), "ID_PATH");
        value = path ? path : "";
    }
    if (value.empty())
        return false;
    std::u16string wide = wideStringFromUTF8(value);
    wide.push_back(u'\0');
    buffer->assign(wide.data(), int32_t(wide.size() * sizeof(char16_t)));
    if (type)
        *type = kRegSz;
    return true;
}

String CDeviceManager::getPropertyText(const SDeviceRecord& record, uint32_t property) {
    P<CMemoryBlock> buffer = make<CMemoryBlock>();
    uint32_t type = 0;
    if (!getProperty(record, property, &type, buffer.get()) || type != kRegSz)
        return String(u"");
    return fromWChar(reinterpret_cast<const char16_t*>(buffer->getData()), -1);
}

} // namespace tessel::win32
