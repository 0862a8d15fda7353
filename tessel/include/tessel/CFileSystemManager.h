#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"

#include <functional>

namespace tessel {

// Routes each URI to the file system that claims it. Operations that find or read an
// item ask the file systems from the last registered to the first, so a later file
// system can take over URIs of an earlier one; deletes, folder creation, file
// information and the virtual test ask from the first. One re-entrant mutex serialises
// the work, so a file system may call back into the manager on the same thread.
class CFileSystemManager : public CObject,
                           public virtual IFileSystemManager,
                           public virtual IFileSystemVolumeListener {
public:
    CFileSystemManager();
    ~CFileSystemManager() override;
    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;

    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    int64_t getAvailableSpace(const IURI& uri) override;
    P<IConstEnum> getRootURIs() override;
    P<IConstEnum> getURIChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IIcon> getIcon() override;
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(IFileSystem* fileSystem) override;
    int64_t getFileSize(const IURI& uri) override;
    P<IFileTimes> getFileTimes(const IURI& uri) override;
    bool fileExists(const IURI& uri) override;
    bool folderExists(const IURI& uri) override;
    void moveFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    void moveFile(const IURI& source, const IURI& destination, bool overwrite) override;
    void moveFolder(const IURI& source, const IURI& destination, bool overwrite) override;

    void onVolumeArrival(IFileSystem& fileSystem, IFileSystemVolume& volume) override;
    void onVolumeRemoval(IFileSystem& fileSystem, IFileSystemVolume& volume) override;

private:
    // The file system that claims the URI (or volume id), or none.
    P<IFileSystem> findLastFirst(const std::function<bool(IFileSystem&)>& claims);
    P<IFileSystem> findFirstFirst(const std::function<bool(IFileSystem&)>& claims);
    P<IFileSystem> fileSystemAt(int32_t index);
    P<IFileObject> lookUp(const IURI& uri);
    bool moveFolderRecursively(const IURI& source, const IURI& destination, bool overwrite);
    void fallbackCopy(const IURI& source, const IURI& destination, bool overwrite,
                      ICopyFileProgessListener* listener);
    void subscribeAll(bool subscribe);

    P<IMutex> m_mutex;
    P<IArray> m_fileSystems;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    bool m_subscribed = false;
};

} // namespace tessel
