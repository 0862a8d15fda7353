#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>

struct udev;

namespace tessel::win32 {

class CVolumeManager;

// The device properties that the lookup reads, numbered as the system's callers know them.
enum EDeviceProperty : uint32_t {
    eDevicePropertyClass = 7,
    eDevicePropertyLocationInformation = 13,
};

// The type of a text property.
constexpr uint32_t kRegSz = 1;

// The udev subsystem of the volume devices.
constexpr const char* kVolumeDeviceClass = "block";

// One device of the device tree: its sysfs path.
struct SDeviceRecord {
    std::string syspath;
};

// Walks the udev device tree. A whole block disk has the class "DiskDrive", an optical
// one "CDROM", a partition "Volume", any other device its subsystem. The location is
// the path udev gives a block device (ID_PATH). Without udev every query answers false
// or empty.
class CDeviceManager : public CObject {
public:
    explicit CDeviceManager(const char* deviceClass, CVolumeManager* volumes = nullptr);
    ~CDeviceManager() override;
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // The device of the class whose volume has the name.
    bool findVolumeDevice(SDeviceRecord& record, const String& volumeName);
    // The device with the sysfs path.
    bool openDevice(SDeviceRecord& record, const std::string& instance);
    bool getParent(SDeviceRecord& parent, const SDeviceRecord& record);
    // A property as UTF-16 text with its terminator.
    bool getProperty(const SDeviceRecord& record, uint32_t property, uint32_t* type, IMemoryBlock* buffer);
    String getPropertyText(const SDeviceRecord& record, uint32_t property);

private:
    std::string m_class;
    P<CVolumeManager> m_volumes;
    struct udev* m_udev = nullptr;
};

} // namespace tessel::win32
