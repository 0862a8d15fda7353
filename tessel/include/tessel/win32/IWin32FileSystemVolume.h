#pragma once

#include "tessel/IFileSystemVolume.h"

#include <cstdint>

namespace tessel::win32 {

// A local volume with the drive queries. The URI queries concern the drive of the URI
// passed, not the volume itself.
class IWin32FileSystemVolume : public virtual IFileSystemVolume {
public:
    // Available bytes for the calling user.
    virtual int64_t getAvailableSpaceForCaller() = 0;
    virtual bool isRemovable(const IURI& uri) = 0;
    virtual bool isNetwork(const IURI& uri) = 0;
    virtual bool isOpticalDrive(const IURI& uri) = 0;
    // One of EDriveType.
    virtual int32_t getDriveType(const IURI& uri) = 0;
};

} // namespace tessel::win32
