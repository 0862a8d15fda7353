#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/imaging/IImagingDevice.h"
#include "tessel/imaging/win32/IWpdBackend.h"

namespace tessel::imaging::win32 {

// One portable device: its id and the facts read when it was made.
class CWpdImagingDevice : public CObject, public virtual IImagingDevice {
public:
    // Facts that cannot be read stay empty; without a friendly name the description,
    // else the manufacturer names the device.
    CWpdImagingDevice(IWpdBackend* backend, const String& id);

    bool isAvailable() override { return true; }
    String getId() override { return m_id; }
    String getManufacturer() override { return m_manufacturer; }
    String getName() override { return m_name; }
    String getDescription() override { return m_description; }
    P<IURI> getRootUri() override;
    P<IFileSystemVolume> getVolume() override;
    // The instance part of the id ("#"-separated, second to last) with "&", "\" and "/"
    // made "-"; empty for ids of fewer than three parts.
    String getSerialNumber();

private:
    String m_id;
    String m_manufacturer;
    String m_name;
    String m_description;
};

// The volume of one device; its id is the device id.
class CWpdFileSystemVolume : public CObject, public virtual IFileSystemVolume {
public:
    explicit CWpdFileSystemVolume(CWpdImagingDevice* device);

    String getVolumeID() override;
    String getName() override;
    P<IConstEnum> getRootURIs() override;
    int64_t getAvailableSpace() override { return -1; }
    String getDeviceLocation() override;
    String getPhysicalSerialNumber(const IURI& uri) override;

    CWpdImagingDevice* getDevice() const { return m_device.get(); }

private:
    P<CWpdImagingDevice> m_device;
};

} // namespace tessel::imaging::win32
