#pragma once

#include "engineobjects/CV2PVolume.h"
#include "ursa/CInterface_Impl.h"
#include "ursa/IVolume.h"

namespace tessel {
class IDynamicLibrary;
}

// Opens volumes over images, tracks and new engine projects.
class CV2PFS final : public ursa::CInterface_Impl<ursa::IFilesystem, 28> {
public:
    ursa::IISOVolume* openImageVolume(ursa::IInterface* source, int32_t reserved) override;
    ursa::IISOVolume* openTrackVolume(ursa::ITrack* track, int32_t reserved) override;
    ursa::IISOVolume* openVolumeForTrack(ursa::ITrack* track, ursa::IInterface* source) override;
    ursa::IISOVolume* openVolume(ursa::IInterface* source) override;
};

// A new file-system factory (count 1). The engine's entry points are resolved from
// `engineModule` by name when it differs from the module bound before; every engine
// object of this component uses them.
CV2PFS* createV2PFileSystem(tessel::IDynamicLibrary* engineModule);
// A new empty project volume (count 1) keeping the read-stream creator (may be null).
CV2PVolume* createV2PVolume(ursa::IInterface* readStreamCreator);
