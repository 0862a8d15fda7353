#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/win32/CVolumeManager.h"
#include "tessel/win32/IWin32FileSystemVolume.h"

#include <string>

namespace tessel::win32 {

// A local or network volume, named by an "osfs:" volume ID or by its mount point. It
// reads nothing when made; every operation asks the volume facts anew.
class CFileSystemVolume : public CObject, public virtual IWin32FileSystemVolume {
public:
    // An ID loses its "osfs:"; a path then ends with "/". A plain root is kept as given.
    explicit CFileSystemVolume(const String& text, CVolumeManager* volumes = nullptr);

    String getVolumeID() override;
    String getName() override;
    P<IConstEnum> getRootURIs() override;
    int64_t getAvailableSpace() override;
    String getDeviceLocation() override;
    String getPhysicalSerialNumber(const IURI& uri) override;

    int64_t getAvailableSpaceForCaller() override;
    bool isRemovable(const IURI& uri) override;
    bool isNetwork(const IURI& uri) override;
    bool isOpticalDrive(const IURI& uri) override;
    int32_t getDriveType(const IURI& uri) override;

    // The root as the volume was made with.
    String getRoot() const;
    // The mount point that holds the URI's local path; empty when there is none.
    String findVolumeRootPath(const IURI& uri);

    // The root an "osfs:" ID names.
    static String rootOfVolumeID(const String& id);

private:
    // A mount point of the root: the root itself, or the first mount of a "UUID=" name.
    std::string mountPath();
    bool isUuidRoot() const;
    // The mount point is on a block device that udev knows.
    bool hasDevice(const String& root);

    std::string m_root;
    P<CVolumeManager> m_volumes;
};

} // namespace tessel::win32
