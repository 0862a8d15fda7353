#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The seam between the imaging service and the devices: what the service needs of a
// portable-device stack, in the shape of its calls. Results are HRESULTs (0 is success,
// every other value a failure that the caller reports with its own message). The
// machine's devices come through libmtp (CWpdMtpBackend); tests use an in-memory one.
namespace tessel::imaging::win32 {

constexpr int32_t kSOk = 0;
constexpr int32_t kEFail = int32_t(0x80004005u);
constexpr int32_t kEOutOfMemory = int32_t(0x8007000Eu);
constexpr int32_t kENotFound = int32_t(0x80070490u);

// The id of a device's root object.
constexpr const char16_t* kRootObjectId = u"DEVICE";

struct SWpdDeviceFacts {
    std::u16string friendlyName;
    std::u16string manufacturer;
    std::u16string description;
};

// What the service reads of an object; absent properties stay empty.
struct SWpdObjectValues {
    std::optional<std::u16string> name;
    std::optional<std::u16string> originalFileName;
    // Folders, storages and the device object itself.
    bool folder = false;
    std::optional<uint64_t> size;
    std::optional<uint64_t> freeSpace;
};

// A file being written onto a device. Nothing is kept unless commit succeeds; revert
// drops what the device was given so far (a device may leave a partial object).
class IWpdObjectWriter : public virtual IBase {
public:
    virtual int32_t write(const void* data, int32_t count) = 0;
    virtual int32_t commit() = 0;
    virtual void revert() = 0;
    // The block size the device likes to be written in.
    virtual int32_t getOptimalBlockSize() = 0;
};

// One opened device.
class IWpdConnection : public virtual IBase {
public:
    // The ids of the children of an object, in device order.
    virtual int32_t enumObjects(const std::u16string& parentId, std::vector<std::u16string>& children) = 0;
    virtual int32_t getValues(const std::u16string& objectId, SWpdObjectValues& values) = 0;
    virtual int32_t createFolder(const std::u16string& parentId, const std::u16string& name,
                                 std::u16string& newId) = 0;
    virtual int32_t deleteObject(const std::u16string& objectId, bool recursive) = 0;
    virtual int32_t createObjectWriter(const std::u16string& parentId, const std::u16string& name,
                                       P<IWpdObjectWriter>& writer) = 0;
};

class IWpdBackend : public virtual IBase {
public:
    // Ids in the shape "usb#vid_XXXX&pid_YYYY#<serial>#{6ac27878-a6fa-4155-ba85-f98f491d4f33}".
    virtual int32_t enumerateDeviceIds(std::vector<std::u16string>& ids) = 0;
    virtual int32_t refreshDeviceList() = 0;
    virtual int32_t getDeviceFacts(const std::u16string& deviceId, SWpdDeviceFacts& facts) = 0;
    virtual int32_t openDevice(const std::u16string& deviceId, P<IWpdConnection>& connection) = 0;
};

// The id of a USB device in the shape above; the serial stands for an empty one as "0".
std::u16string makeUsbDeviceId(uint16_t vendorId, uint16_t productId, const std::string& serial);

} // namespace tessel::imaging::win32
