#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class ICopyFileProgessListener;
class IFileInformation;
class IFileObject;
class IFileObjectCursor;
class IFileSystemVolume;
class IFileSystemVolumeListener;
class IIcon;
class IStreamFactory;
class IURI;

// A tree of files and folders reached by URI: the local disks, an archive, a device.
// An operation the file system does not support raises CMethodNotImplementedError.
class IFileSystem : public virtual IBase {
public:
    virtual bool isURISupported(const IURI& uri) = 0;
    virtual bool isVolumeIDSupported(const String& id) = 0;
    // The volume holding the URI.
    virtual P<IFileSystemVolume> getVolume(const IURI& uri) = 0;
    // CInvalidVolumeIDError for an id the file system does not know.
    virtual P<IFileSystemVolume> getVolumeByID(const String& id) = 0;
    // The volumes of a scheme, or of all schemes for an empty one.
    virtual P<IConstEnum> getVolumes(const String& scheme) = 0;
    // A listener kept without a reference; it removes itself before it goes.
    virtual void addFrailVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // A listener kept with a reference.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual int64_t getAvailableSpace(const IURI& uri) = 0;
    // URIs of the roots of the file system's namespace.
    virtual P<IConstEnum> getRootURIs() = 0;
    // The URIs from the file system's root down to the URI itself.
    virtual P<IConstEnum> getURIChain(const IURI& uri) = 0;
    // The entries of a folder; an empty filter gives every entry.
    virtual P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) = 0;
    virtual P<IFileObjectCursor> createFolderCursor(const IURI& uri) = 0;
    // The URI names no item of a local disk.
    virtual bool isVirtualURI(const IURI& uri) = 0;
    virtual P<IFileObject> getFileObject(const IURI& uri) = 0;
    virtual P<IIcon> getIcon() = 0;
    virtual P<IStreamFactory> getStreamFactory(IBase* context) = 0;
    virtual P<IFileInformation> getFileInformation(const IURI& uri) = 0;
    // Copies one file. Without a copy of its own the file system raises
    // CMethodNotImplementedError, and the file system manager copies through streams.
    virtual void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* listener);
    // Undoable deletes move the item to the trash. False when there was nothing to delete.
    virtual bool deleteFile(const IURI& uri, bool undoable) = 0;
    virtual bool deleteFolder(const IURI& uri, bool undoable) = 0;
    virtual bool deleteNonEmptyFolder(const IURI& uri, bool undoable) = 0;
    // Creates the folder and its missing parents; an existing folder counts as success
    // unless failIfExists.
    virtual bool createFolder(const IURI& uri, bool failIfExists) = 0;
};

} // namespace tessel
