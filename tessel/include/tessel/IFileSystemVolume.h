#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IURI;

// A mounted volume of a file system.
class IFileSystemVolume : public virtual IBase {
public:
    // "osfs:" and the volume's name for local volumes.
    virtual String getVolumeID() = 0;
    // The volume label.
    virtual String getName() = 0;
    // The folders at which the volume is mounted, as "file" URIs.
    virtual P<IConstEnum> getRootURIs() = 0;
    // Available bytes for all users.
    virtual int64_t getAvailableSpace() = 0;
    // Where the device holding the volume's disk sits, or empty.
    virtual String getDeviceLocation() = 0;
    // Serial number of the physical drive of the URI, or empty.
    virtual String getPhysicalSerialNumber(const IURI& uri) = 0;
};

} // namespace tessel
