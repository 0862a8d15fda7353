#include "tessel/win32/CFileSystem.h"

#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileSystemFileObject.h"
#include "tessel/win32/CFileSystemFolderCursor.h"
#include "tessel/win32/CFileSystemVolume.h"
#include "tessel/win32/localPath.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

String utf8Text(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

String errorText(int error) {
    const char* text = strerrordesc_np(error);
    return fromUTF8(text ? text : "Unknown error");
}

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

} // namespace

CFileSystem::CFileSystem() : m_lock(createMutex()) {}

bool CFileSystem::isURISupported(const IURI& uri) {
    return uri.isScheme(u"file");
}

bool CFileSystem::isVolumeIDSupported(const String& id) {
    return id->startsWith("osfs:");
}

P<IFileSystemVolume> CFileSystem::getVolume(const IURI& uri) {
    std::string path = canonicalPath(uri);
    String root = path.empty() ? String(u"") : make<CVolumeManager>()->getVolumePathName(utf8Text(path));
    if (root->isEmpty())
        throw CURITypeNotSupportedError(&uri);
    return make<CFileSystemVolume>(root);
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String& id) {
    if (!isVolumeIDSupported(id))
        throw CInvalidVolumeIDError(id);
    return make<CFileSystemVolume>(id);
}

P<IConstEnum> CFileSystem::getVolumes(const String&) {
    return newConstArray()->getEnum();
}

void CFileSystem::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, false);
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, true);
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.remove(listener);
}

int64_t CFileSystem::getAvailableSpace(const IURI&) {
    throw CMethodNotImplementedError(u"CFileSystem::getAvailableSpace", this);
}

P<IConstEnum> CFileSystem::getRootURIs() {
    P<CConstArray> roots = newConstArray();
    roots->add(toFileURI("/", true).get());
    return roots->getEnum();
}

P<IConstEnum> CFileSystem::getURIChain(const IURI&) {
    throw CMethodNotImplementedError(u"CFileSystem::getURIChain", this);
}

P<IFileObjectCursor> CFileSystem::createFolderCursor(const IURI& uri, const String& filter) {
    if (!isURISupported(uri))
        throw CURITypeNotSupportedError(&uri);
    return make<CFileSystemFolderCursor>(uri, filter);
}

P<IFileObjectCursor> CFileSystem::createFolderCursor(const IURI& uri) {
    return createFolderCursor(uri, String(u""));
}

bool CFileSystem::isVirtualURI(const IURI& uri) {
    return !uri.isScheme(u"file");
}

P<IFileObject> CFileSystem::getFileObject(const IURI& uri) {
    if (!isURISupported(uri))
        throw CURITypeNotSupportedError(&uri);
    return make<CFileSystemFileObject>(uri);
}

P<IIcon> CFileSystem::getIcon() {
    return nullptr;
}

P<IStreamFactory> CFileSystem::getStreamFactory(IBase*) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(u"CFileSystem::getFileInformation", this);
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

bool CFileSystem::removeFile(const std::string& path) {
    if (path.empty())
        return false;
    if (::unlink(path.c_str()) == 0)
        return true;
    int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return false;
    throw CError(message(u"tessel.CFileSystem.DeleteFileFailed", u"Error deleting the file '%FILE%' (%MSG%).",
                         u"%FILE%", utf8Text(path), errorText(error)));
}

bool CFileSystem::removeFolder(const std::string& path) {
    if (path.empty())
        return false;
    if (::rmdir(path.c_str()) == 0)
        return true;
    int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return false;
    throw CError(message(u"tessel.CFileSystem.DeleteFolderFailed", u"Error deleting folder '%FOLDER%' (%MSG%).",
                         u"%FOLDER%", utf8Text(path), errorText(error)));
}

bool CFileSystem::removeTree(const std::string& path) {
    if (path.empty())
        return false;
    std::string folder = path;
    if (folder.back() != '/')
        folder.push_back('/');
    struct stat self {};
    // A folder without write permission is the read-only case: its entries could not go.
    if (::lstat(folder.c_str(), &self) == 0 && S_ISDIR(self.st_mode) && !(self.st_mode & S_IWUSR))
        ::chmod(folder.c_str(), (self.st_mode | S_IWUSR | S_IXUSR) & 07777);
    if (DIR* dir = ::opendir(folder.c_str())) {
        try {
            while (struct dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                struct stat data {};
                std::string child = folder + name;
                // Links are removed, never followed.
                if (::lstat(child.c_str(), &data) == 0 && S_ISDIR(data.st_mode))
                    removeTree(child);
                else
                    removeFile(child);
            }
        } catch (...) {
            ::closedir(dir);
            throw;
        }
        ::closedir(dir);
    }
    return removeFolder(folder);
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
                         u"%FILE%", utf8Text(path), utf8Text(detail)));
}

bool CFileSystem::createFolder(const IURI& uri, bool failIfExists) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        throw CError(message(u"tessel.CFileSystem.CreateFolderFailed", u"Error creating folder '%DIR%' (%MSG%).",
                             u"%DIR%", uriText(uri), errorText(EINVAL)));
    struct stat data {};
    if (::stat(path.c_str(), &data) == 0) {
        if (!S_ISDIR(data.st_mode))
            throw CError(message(u"tessel.CFileSystem.CreateFolderFailed.FolderIsFile",
                                 u"Error creating folder '%DIR%' - the URI specified is not a folder.", u"%DIR%",
                                 uriText(uri)));
        if (failIfExists)
            throw CError(message(u"tessel.CFileSystem.CreateFolderFailed.FolderExists",
                                 u"Error creating folder '%DIR%' (%MSG%).", u"%DIR%", uriText(uri),
                                 errorText(EEXIST)));
        return true;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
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
                         u"%DIR%", uriText(uri), errorText(error)));
}

P<IFileSystem> createFileSystem() {
    return make<CFileSystem>();
}

} // namespace tessel::win32
