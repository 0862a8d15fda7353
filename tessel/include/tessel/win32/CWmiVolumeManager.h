#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/win32/CVolumeManager.h"
#include "tessel/win32/CWmiWrapper.h"

#include <cstdint>

namespace tessel::win32 {

// Label, space, serial number and drive type of a drive, given as its mount point with
// or without a trailing "/". The management queries have no Linux counterpart, so the
// answers come from the volume facts; the last result tells what the lookup found (0,
// E_INVALIDARG for an empty drive, "not found" for a text that is no mount point).
class CWmiVolumeManager : public CObject {
public:
    static constexpr int32_t kInvalidArg = int32_t(0x80070057);
    static constexpr int32_t kNotFound = int32_t(0x80041002);

    explicit CWmiVolumeManager(CVolumeManager* volumes = nullptr);

    // The label, or the drive text trimmed of spaces when there is none.
    virtual String getVolumeLabel(const String& drive);
    // Bytes not in use; -1 when unknown.
    virtual int64_t getAvailableSpace(const String& drive);
    // The file-system UUID without "-" in upper case, else the disk's serial, else empty.
    virtual String getSerialNumber(const String& drive);
    // The serial read as a hexadecimal number, in decimal; empty when it is empty or
    // does not fit in 64 bits.
    virtual String getSerialNumberDecimal(const String& drive);
    // The drive type; 7 for a fixed disk on USB; 0 when unknown.
    virtual int32_t getDriveType(const String& drive);
    virtual int32_t getLastResult();

private:
    bool lookUp(const String& drive, SMountEntry& entry, SDeviceFacts* facts);

    P<CWmiWrapper> m_wmi;
    P<CVolumeManager> m_volumes;
};

} // namespace tessel::win32
