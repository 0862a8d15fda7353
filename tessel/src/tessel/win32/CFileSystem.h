#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileSystem.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"

#include <string>

namespace tessel::win32 {

// The local file system: "file" URIs. Undoable deletes go to the desktop's trash
// (GIO). Shell item URIs have no counterpart on Linux and are not claimed; volumes are
// the mount points; icons and file information are not offered yet.
class CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem();

    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    int64_t getAvailableSpace(const IURI& uri) override;
    // The root folder, "file:///".
    P<IConstEnum> getRootURIs() override;
    P<IConstEnum> getURIChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IIcon> getIcon() override;
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

private:
    bool trash(const IURI& uri);
    bool removeFile(const std::string& path);
    bool removeFolder(const std::string& path);
    bool removeTree(const std::string& path);

    P<IMutex> m_lock;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
};

// A new local file system.
P<IFileSystem> createFileSystem();

} // namespace tessel::win32
