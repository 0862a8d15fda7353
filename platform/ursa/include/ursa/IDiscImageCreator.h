#pragma once

#include "ursa/IInterface.h"
#include "ursa/IProject.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

// The entries of a built disc image (id 85).
class IImageView : public IInterface {
public:
    virtual uint32_t GetCount() = 0;
    // The URI of entry `index`, referenced, or null.
    virtual IString* GetUri(uint32_t index) = 0;

protected:
    ~IImageView() = default;
};

// A data project's disc-image creator (id 78).
class IDiscImageCreator : public IInterface {
public:
    virtual bool CanAttach(IDataProject* project) = 0;
    virtual bool Attach(IDataProject* project) = 0;
    // An object offering id 85, referenced, or null.
    virtual IInterface* GetImageView() = 0;
    // Bytes.
    virtual int64_t GetImageSize() = 0;
    // Binds the creator to a medium's content (null: none).
    virtual bool BindMedium(IInterface* medium) = 0;
    virtual bool IsBoundToMedium(IInterface* medium) = 0;
    // Fills the attached project's root with the newest session on a medium or in the
    // image file of a recorder: Joliet names when there are any, else ISO 9660 names.
    virtual bool ImportSession(IInterface* medium) = 0;

protected:
    ~IDiscImageCreator() = default;
};

// The global disc-image creator factory (id 100).
class IDiscImageCreatorFactory : public IInterface {
public:
    // A creator for the project reading from `source` (may be null), or null.
    virtual IInterface* CreateCreator(IDataProject* project, IInterface* source) = 0;

protected:
    ~IDiscImageCreatorFactory() = default;
};

// The disc information of a medium (id 9).
class IDiscInformation : public IInterface {
public:
    virtual bool IsBlank() = 0;

protected:
    ~IDiscInformation() = default;
};

// A disc that holds tracks; its interface 9 is the medium's disc information.
class IDisc : public IInterface {
public:
    // The source URI text of the track at `index`, referenced.
    virtual IString* GetTrackSourceUri(uint32_t index) = 0;

protected:
    ~IDisc() = default;
};

// A track of a disc or image.
class ITrack : public IInterface {
public:
    // Referenced.
    virtual IDisc* GetDisc() = 0;
    virtual uint32_t GetIndex() = 0;
    virtual int64_t GetStartBlock() = 0;
    virtual uint32_t GetBlockSize() = 0;

protected:
    ~ITrack() = default;
};

} // namespace ursa
