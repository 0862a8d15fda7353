#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileSystem.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"
#include "tessel/win32/CVolumeManager.h"

#include <atomic>
#include <memory>
#include <string>

namespace tessel {
class IFileObject;
}

namespace tessel::win32 {

class CItemIDList;
class CMountTableWatch;

// The local file system: "file" URIs. Undoable deletes go to the desktop's trash (GIO).
// Shell item URIs have no counterpart on Linux and are not claimed. Volumes are the mount
// points, named "osfs:" and the mount point; volume listeners hear of mounts that come
// and go on the thread that added the first listener, which must run its GLib main
// context.
class CFileSystem : public CObject, public virtual IFileSystem {
public:
    // The mount table is read from `mountInfoPath`.
    explicit CFileSystem(const std::string& mountInfoPath = "/proc/self/mountinfo");
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    // The volume of the mount point that holds the URI's path.
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    // The "osfs:" ids of the drives for the null scheme or "file"; none for another.
    P<IConstEnum> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    // Bytes available to the caller on the URI's volume.
    int64_t getAvailableSpace(const IURI& uri) override;
    // The root folder, "file:///".
    P<IConstEnum> getRootURIs() override;
    // "file:///", then each folder down to the URI, the URI last.
    P<IConstEnum> getURIChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    // The file system's own 16 × 16 icon, loaded from its embedded icon URI.
    P<IIcon> getIcon() override;
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // With a listener, a copy it stops (or the file system's end stops) returns normally.
    // The destination changes only when the whole file arrived.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    // Links in the tree are removed, never entered.
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    // The "file" URI itself; any other scheme raises CURITypeNotSupportedError.
    P<IURI> resolveShellUri(const IURI& uri);
    // No shell namespace here: CMethodNotImplementedError.
    P<IFileObjectCursor> createShellFolderCursor(IFileObject& folder);
    P<CItemIDList> getSpecialFolderIDList(int32_t csidl);
    P<CItemIDList> getIDListFromPath(const String& path);
    // The icon URI the desktop shows for the item; none on any error.
    static P<IURI> getShellIcon(const IURI& uri, bool large);
    // There is no media notification service to follow: false, nothing changes.
    static bool setShellMediaNotifications(bool enable);

    // Has the listeners' thread compare the mount table again now (the kernel's marks
    // do so for /proc; a table file of another kind is never marked).
    void recheckVolumes();

private:
    bool trash(const IURI& uri);
    bool removeFile(const std::string& path);
    bool removeFolder(const std::string& path);
    bool removeTree(const std::string& path);
    void startWatch();
    void announce(const std::string& mountPoint, bool added);

    P<CVolumeManager> m_volumes;
    P<IMutex> m_lock;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
    std::string m_mountInfoPath;
    std::unique_ptr<CMountTableWatch> m_watch;
    // Cleared first by the destructor: copies and notifications still running stop.
    std::shared_ptr<std::atomic<bool>> m_alive;
};

// A new local file system.
P<IFileSystem> createFileSystem();

} // namespace tessel::win32
