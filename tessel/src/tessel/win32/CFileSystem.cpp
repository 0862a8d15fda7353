#include "tessel/win32/CFileSystem.h"

#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IIconFactory.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileInformation.h"
#include "tessel/win32/CFileSystemFileObject.h"
#include "tessel/win32/CFileSystemFolderCursor.h"
#include "tessel/win32/CFileSystemVolume.h"
#include "tessel/win32/CIconFactory.h"
#include "tessel/win32/CItemIDList.h"
#include "tessel/win32/CMountTableWatch.h"
#include "tessel/win32/IWin32FileSystemVolume.h"
#include "tessel/win32/localCopy.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/utf8Text.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

// The localised text with each placeholder replaced in turn.
String message(const char16_t* key, const char16_t* text, const char16_t* placeholder, const String& value,
               const String& detail = String()) {
    String result = localize(String(key), String(text));
    result = String::replaceAll(result, String(placeholder), value);
    if (!detail->isNull())
        result = String::replaceAll(result, String(u"%MSG%"), detail);
    return result;
}

String uriText(const IURI& uri) {
    return const_cast<IURI&>(uri).toString();
}

// Deletes act on local paths only: another scheme or an empty URI is nothing to delete.
bool isDeletable(const IURI& uri) {
    return !uri.isEmpty() && (!uri.hasScheme() || uri.isScheme(u"file"));
}

bool isGone(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// A path as the last name and the folder it is opened relative to.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

class CProgressAdapter {
public:
    explicit CProgressAdapter(ICopyFileProgessListener* listener, std::shared_ptr<std::atomic<bool>> alive)
        : m_listener(listener), m_alive(std::move(alive)) {}
    bool operator()(int64_t done, int64_t total) const {
        if (!*m_alive)
            return false;
        if (!m_listener)
            return true;
        P<ICopyFileProgessListener> listener(m_listener);
        return listener->onCopyProgress(done, total);
    }

private:
    ICopyFileProgessListener* m_listener;
    std::shared_ptr<std::atomic<bool>> m_alive;
};

} // namespace

CFileSystem::CFileSystem(const std::string& mountInfoPath)
    : m_volumes(make<CVolumeManager>(mountInfoPath)), m_lock(createMutex()), m_mountInfoPath(mountInfoPath),
      m_alive(std::make_shared<std::atomic<bool>>(true)) {}

CFileSystem::~CFileSystem() {
    *m_alive = false;
    // Waits for a notification round that another thread is running.
    m_watch.reset();
}

bool CFileSystem::isURISupported(const IURI& uri) {
    return uri.isScheme(u"file");
}

bool CFileSystem::isVolumeIDSupported(const String& id) {
    return id->startsWith("osfs:");
}

P<IURI> CFileSystem::resolveShellUri(const IURI& uri) {
    if (!uri.isScheme(u"file"))
        throw CURITypeNotSupportedError(&uri);
    return uri.clone();
}

P<IFileSystemVolume> CFileSystem::getVolume(const IURI& uri) {
    std::string path = toLocalPath(*resolveShellUri(uri));
    String root = path.empty() ? String(u"") : m_volumes->getVolumePathName(stringOfUtf8(path));
    if (root->isEmpty())
        throw CURITypeNotSupportedError(&uri);
    return make<CFileSystemVolume>(root, m_volumes.get());
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String& id) {
    if (!isVolumeIDSupported(id))
        throw CInvalidVolumeIDError(id);
    return make<CFileSystemVolume>(id, m_volumes.get());
}

P<IConstEnum> CFileSystem::getVolumes(const String& scheme) {
    P<CConstArray> ids = newConstArray();
    if (scheme->isNull() || scheme->equals(String(u"file"))) {
        P<CConstArray> drives = m_volumes->getLogicalDrives();
        for (int32_t i = 0; i < drives->getCount(); ++i)
            ids->add(stringOfUtf8("osfs:" + utf8Of(String(dynamic_cast<IString*>(drives->get(i))))).operator->());
    }
    return ids->getEnum();
}

void CFileSystem::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, false);
    startWatch();
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, true);
    startWatch();
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.remove(listener);
}

void CFileSystem::startWatch() {
    if (m_watch)
        return;
    P<CVolumeManager> volumes = m_volumes;
    auto list = [volumes]() {
        std::vector<std::string> mounts;
        P<CConstArray> drives = volumes->getLogicalDrives();
        for (int32_t i = 0; i < drives->getCount(); ++i)
            mounts.push_back(utf8Of(String(dynamic_cast<IString*>(drives->get(i)))));
        return mounts;
    };
    // The watch goes before the file system does, so `this` outlives its calls.
    m_watch = std::make_unique<CMountTableWatch>(m_mountInfoPath, list, [this](const std::string& mountPoint,
                                                                               bool added) {
        announce(mountPoint, added);
    });
}

void CFileSystem::recheckVolumes() {
    CMutexLock lock(m_lock);
    if (m_watch)
        m_watch->recheck();
}

void CFileSystem::announce(const std::string& mountPoint, bool added) {
    if (mountPoint.empty())
        return;
    std::vector<P<IFileSystemVolumeListener>> listeners;
    {
        CMutexLock lock(m_lock);
        for (int32_t i = m_listeners.getCount() - 1; i >= 0; --i)
            listeners.emplace_back(m_listeners.get(i));
    }
    if (listeners.empty())
        return;
    P<IFileSystemVolume> volume = make<CFileSystemVolume>(stringOfUtf8(mountPoint), m_volumes.get());
    // A listener may end the file system; the rest then hear nothing.
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    for (const P<IFileSystemVolumeListener>& listener : listeners) {
        if (!*alive)
            return;
        if (added)
            listener->onVolumeArrival(*this, *volume);
        else
            listener->onVolumeRemoval(*this, *volume);
    }
}

int64_t CFileSystem::getAvailableSpace(const IURI& uri) {
    P<IFileSystemVolume> volume = getVolume(uri);
    auto* local = dynamic_cast<IWin32FileSystemVolume*>(volume.get());
    if (!local)
        throw CCastError(volume.get(), typeid(IWin32FileSystemVolume));
    return local->getAvailableSpaceForCaller();
}

P<IConstEnum> CFileSystem::getRootURIs() {
    P<CConstArray> roots = newConstArray();
    roots->add(toFileURI("/", true).get());
    return roots->getEnum();
}

P<IConstEnum> CFileSystem::getURIChain(const IURI& uri) {
    P<IURI> resolved = resolveShellUri(uri);
    std::string path = toLocalPath(*resolved);
    if (path.empty() || path.front() != '/')
        throw CURITypeNotSupportedError(&uri);
    P<CConstArray> chain = newConstArray();
    chain->add(toFileURI("/", true).get());
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (slash + 1 < path.size())
            chain->add(toFileURI(path.substr(0, slash + 1), true).get());
    }
    if (path != "/")
        chain->add(resolved.get());
    return chain->getEnum();
}

P<IFileObjectCursor> CFileSystem::createFolderCursor(const IURI& uri, const String& filter) {
    return make<CFileSystemFolderCursor>(*resolveShellUri(uri), filter);
}

P<IFileObjectCursor> CFileSystem::createFolderCursor(const IURI& uri) {
    return createFolderCursor(uri, String(u""));
}

P<IFileObjectCursor> CFileSystem::createShellFolderCursor(IFileObject&) {
    throw CMethodNotImplementedError(u"CFileSystem::createShellFolderCursor", this);
}

P<CItemIDList> CFileSystem::getSpecialFolderIDList(int32_t) {
    throw CMethodNotImplementedError(u"CFileSystem::getSpecialFolderIDList", this);
}

P<CItemIDList> CFileSystem::getIDListFromPath(const String&) {
    throw CMethodNotImplementedError(u"CFileSystem::getIDListFromPath", this);
}

P<IURI> CFileSystem::getShellIcon(const IURI& uri, bool large) {
    return makeShellIconURI(uri, large);
}

bool CFileSystem::setShellMediaNotifications(bool) {
    return false;
}

bool CFileSystem::isVirtualURI(const IURI& uri) {
    return !uri.isScheme(u"file");
}

P<IFileObject> CFileSystem::getFileObject(const IURI& uri) {
    return make<CFileSystemFileObject>(*resolveShellUri(uri), m_volumes.get());
}

P<IIcon> CFileSystem::getIcon() {
    return getIconFactory()->tryLoadIcon(*makeFileSystemIconURI(), 16, 16);
}

P<IStreamFactory> CFileSystem::getStreamFactory(IBase*) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI& uri) {
    return make<CFileInformation>(uri);
}

void CFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                           ICopyFileProgessListener* listener) {
    if (source.isEmpty() || source.isFolder() || destination.isEmpty() || destination.isFolder())
        throw CInvalidArgError();
    if (!source.isScheme(u"file") || !destination.isScheme(u"file"))
        throw CMethodNotImplementedError(u"CFileSystem::copyFile", this);
    std::string from = toLocalPath(source);
    std::string to = toLocalPath(destination);
    if (from.empty() || to.empty())
        throw CInvalidArgError();
    // Only a listened copy can be stopped.
    int result = copyLocalFile(from, to, overwrite,
                               listener ? CopyProgress(CProgressAdapter(listener, m_alive)) : CopyProgress());
    if (result == 0 || result == kCopyCancelled)
        return;
    String text = localize(String(u"tessel.CFileSystem.CopyFileFailed"),
                           String(u"Error copying file '%SRC%' to '%DEST%' (%MSG%)."));
    text = String::replaceAll(text, String(u"%SRC%"), uriText(source));
    text = String::replaceAll(text, String(u"%DEST%"), uriText(destination));
    text = String::replaceAll(text, String(u"%MSG%"), getWin32ErrorText(result));
    throw CFileError(text);
}

bool CFileSystem::deleteFile(const IURI& uri, bool undoable) {
    if (!isDeletable(uri))
        return false;
    return undoable ? trash(uri) : removeFile(toLocalPath(uri));
}

bool CFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    if (!isDeletable(uri))
        return false;
    return undoable ? trash(uri) : removeFolder(toLocalPath(uri));
}

bool CFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    if (!isDeletable(uri))
        return false;
    return undoable ? trash(uri) : removeTree(toLocalPath(uri));
}

namespace {

[[noreturn]] void throwDeleteFileError(const std::string& path, int error) {
    throw CError(message(u"tessel.CFileSystem.DeleteFileFailed", u"Error deleting the file '%FILE%' (%MSG%).",
                         u"%FILE%", stringOfUtf8(path), getWin32ErrorText(error)));
}

[[noreturn]] void throwDeleteFolderError(const std::string& path, int error) {
    throw CError(message(u"tessel.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%).",
                         u"%FOLDER%", stringOfUtf8(path), getWin32ErrorText(error)));
}

bool removeFolderAt(int parent, const std::string& name, const std::string& path) {
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0)
        return true;
    int error = errno;
    if (isGone(error))
        return false;
    throwDeleteFolderError(path, error);
}

// Empties the folder `name` in `parent` and removes it. Entries that are not folders
// (links to folders among them) are unlinked; sub-folders are opened without following
// links, so nothing outside the tree is reached.
bool removeTreeAt(int parent, const std::string& name, const std::string& path) {
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat self {};
        // Without write permission its entries could not go; the folder's own mode is
        // no guard against deleting it.
        if (::fstat(fd, &self) == 0 && (self.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
            ::fchmod(fd, (self.st_mode | S_IWUSR | S_IXUSR) & 07777);
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
        } else {
            try {
                while (struct dirent* entry = ::readdir(dir)) {
                    std::string child = entry->d_name;
                    if (child == "." || child == "..")
                        continue;
                    struct stat data {};
                    std::string childPath = path + "/" + child;
                    if (::fstatat(fd, child.c_str(), &data, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(data.st_mode)) {
                        removeTreeAt(fd, child, childPath);
                    } else if (::unlinkat(fd, child.c_str(), 0) != 0 && !isGone(errno)) {
                        throwDeleteFileError(childPath, errno);
                    }
                }
            } catch (...) {
                ::closedir(dir);
                throw;
            }
            ::closedir(dir);
        }
    }
    return removeFolderAt(parent, name, path);
}

} // namespace

bool CFileSystem::removeFile(const std::string& path) {
    if (path.empty())
        return false;
    if (::unlink(path.c_str()) == 0)
        return true;
    int error = errno;
    if (isGone(error))
        return false;
    throwDeleteFileError(path, error);
}

bool CFileSystem::removeFolder(const std::string& path) {
    if (path.empty())
        return false;
    return removeFolderAt(AT_FDCWD, path, path);
}

bool CFileSystem::removeTree(const std::string& path) {
    if (path.empty())
        return false;
    std::string folder = withoutSlash(path);
    return removeTreeAt(AT_FDCWD, folder, folder);
}

bool CFileSystem::trash(const IURI& uri) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        return false;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    gboolean trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed)
        return true;
    std::string detail = error && error->message ? error->message : "Unknown error";
    if (error)
        g_error_free(error);
    struct stat data {};
    if (::lstat(path.c_str(), &data) != 0)
        return false;
    throw CError(message(u"tessel.CFileSystem.shellDeleteUndoable", u"Error deleting file '%FILE%' (%MSG%).",
                         u"%FILE%", stringOfUtf8(path), stringOfUtf8(detail)));
}

bool CFileSystem::createFolder(const IURI& uri, bool failIfExists) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        throw CError(message(u"tessel.CFileSystem.CreateFolderFailed", u"Error creating folder '%DIR%' (%MSG%).",
                             u"%DIR%", uriText(uri), getWin32ErrorText(EINVAL)));
    struct stat data {};
    if (::stat(path.c_str(), &data) == 0) {
        if (!S_ISDIR(data.st_mode))
            throw CError(message(u"tessel.CFileSystem.CreateFolderFailed.FolderIsFile",
                                 u"Error creating folder '%DIR%' - the URI specified is not a folder.", u"%DIR%",
                                 uriText(uri)));
        if (failIfExists)
            throw CError(message(u"tessel.CFileSystem.CreateFolderFailed.FolderExists",
                                 u"Error creating folder '%DIR%' (%MSG%).", u"%DIR%", uriText(uri),
                                 getWin32ErrorText(EEXIST)));
        return true;
    }
    path = withoutSlash(path);
    // Every ancestor in turn, from the root down; only the last attempt counts.
    int result = 0;
    int error = 0;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        if (!prefix.empty()) {
            result = ::mkdir(prefix.c_str(), 0777);
            error = result == 0 ? 0 : errno;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (result == 0 || (error == EEXIST && !failIfExists && ::stat(path.c_str(), &data) == 0 && S_ISDIR(data.st_mode)))
        return true;
    throw CError(message(u"tessel.CFileSystem.CreateFolderFailed", u"Error creating folder '%DIR%' (%MSG%).",
                         u"%DIR%", uriText(uri), getWin32ErrorText(error)));
}

P<IFileSystem> createFileSystem() {
    return make<CFileSystem>();
}

} // namespace tessel::win32
