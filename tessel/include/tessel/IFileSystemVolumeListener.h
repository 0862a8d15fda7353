#pragma once

#include "tessel/IBase.h"

namespace tessel {

class IFileSystem;
class IFileSystemVolume;

// Told when a volume of a file system appears or goes.
class IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void onVolumeArrival(IFileSystem& fileSystem, IFileSystemVolume& volume) = 0;
    virtual void onVolumeRemoval(IFileSystem& fileSystem, IFileSystemVolume& volume) = 0;
};

} // namespace tessel
