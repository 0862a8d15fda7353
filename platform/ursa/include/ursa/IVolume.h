#pragma once

#include "ursa/IDiscImageCreator.h"
#include "ursa/INode.h"

#include <cstdint>

namespace ursa {

// A volume (id 27): a tree of nodes that may be bound to an image and a track.
class IVolume : public IInterface {
public:
    virtual bool Open(int32_t reserved) = 0;
    virtual int32_t SubmitTrackStream() = 0;
    virtual bool Close() = 0;
    virtual bool IsReadOnly() = 0;
    // Referenced, or null.
    virtual IDirectory* GetRootDirectory() = 0;
    virtual int32_t Reserved6() = 0;
    virtual IString* GetLabel() = 0;
    virtual bool SetLabel(IString* label) = 0;
    virtual int64_t GetImageSize() = 0;
    virtual bool BindToTrack(ITrack* track) = 0;
    virtual bool IsBoundToTrack(ITrack* track) = 0;
    virtual int32_t Reserved12() = 0;

protected:
    ~IVolume() = default;
};

// File-system flags of volumes.
enum EFileSystemFlag : uint32_t {
    eFsIsoLevel1 = 0x1,
    eFsIsoLevel2 = 0x2,
    eFsRomeo = 0x4,
    eFsJoliet = 0x8,
    eFsUdf102 = 0x80,
    eFsUdf150 = 0x100,
    eFsUdf200 = 0x200,
    eFsUdf201 = 0x400,
    eFsUdf250 = 0x800,
    eFsUdf260 = 0x1000,
    eFsUdfAny = 0x1F80,
    eFsDiscTypeAppropriatePrimary = 0x1000000,
    eFsDiscTypeAppropriateSecondary = 0x2000000,
};

// An ISO volume (id 34).
class IISOVolume : public IVolume {
public:
    virtual bool SetFileSystemFlags(uint32_t flags) = 0;
    virtual uint32_t GetFileSystemFlags() = 0;
    virtual bool UsesJoliet() = 0;
    // Reserved operations with fixed answers.
    virtual int32_t Reserved16() = 0;
    virtual int32_t Reserved17() = 0;
    virtual void Reserved18() = 0;
    virtual bool Reserved19() = 0;
    virtual bool Reserved20() = 0;
    virtual int32_t Reserved21() = 0;
    virtual int32_t Reserved22() = 0;
    virtual bool Reserved23() = 0;

protected:
    ~IISOVolume() = default;
};

// Opens volumes over images, tracks and engine projects (id 28).
class IFilesystem : public IInterface {
public:
    virtual IISOVolume* openImageVolume(IInterface* source, int32_t reserved) = 0;
    virtual IISOVolume* openTrackVolume(ITrack* track, int32_t reserved) = 0;
    virtual IISOVolume* openVolumeForTrack(ITrack* track, IInterface* source) = 0;
    virtual IISOVolume* openVolume(IInterface* source) = 0;

protected:
    ~IFilesystem() = default;
};

} // namespace ursa
