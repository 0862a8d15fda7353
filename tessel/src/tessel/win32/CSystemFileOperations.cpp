// The system service's file operations: "file" URIs are handled here or by the service's
// own local file system, every other URI by the process-wide file-system manager.

#include "tessel/win32/CSystem.h"

#include "tessel/CException.h"
#include "tessel/CMersenneTwisterRandomNumberGenerator.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/ICopyFileProgessListener.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IStreamManager.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/utf8Text.h"
#include "tessel/cast.h"
#include "tessel/win32/localMoves.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessel::win32 {

namespace {

constexpr int32_t kUniqueNameAttempts = 10000;
constexpr int32_t kLocalCopyNameAttempts = 1000;
constexpr int32_t kLocalCopyBufferSize = 65535;

bool isFileURI(const IURI* uri) {
    return uri && uri->isScheme(u"file");
}

IFileSystem& managerFileSystem() {
    return *getFileSystemManager();
}

// The local path without a trailing "/" (the root stays "/"); CInvalidArgError for a URI
// that has none.
std::string requireLocalPath(const IURI& uri) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        throw CInvalidArgError(String(u""), String(u""));
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string hex8(uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", number);
    return text;
}

// The name as a path reference, resolved against the folder.
P<IURI> resolveName(IURI& folder, const String& name) {
    const CURI reference(String(), name, String(), String(), String(), String(), String());
    return make<CURI>(folder, reference);
}

String uriText(IURI& uri) {
    return uri.toString();
}

String moveFailureText(const char16_t* key, const char16_t* english, const String& source, const String& target) {
    String text = localize(String(key), String(english));
    text = String::replaceAll(text, String(u"%SRC%"), source);
    return String::replaceAll(text, String(u"%DEST%"), target);
}

[[noreturn]] void throwMoveFileError(IURI& source, const std::string& sourcePath, const std::string& targetPath,
                                     int error) {
    String text = moveFailureText(u"tessel.CSystem.MoveFileFailed", u"Error moving file '%SRC%' to '%DEST%'.",
                                  stringOfUtf8(sourcePath), stringOfUtf8(targetPath));
    text.append(stringOfUtf8(" (Code: " + std::to_string(error) + ", "));
    text.append(getWin32ErrorText(error));
    text.append(String(u")"));
    throw CFileError(text, &source);
}

// Opens a new file that nobody else can have opened or planted before: the descriptor,
// or -1 with errno set.
int createExclusive(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        data += put;
        size -= size_t(put);
    }
    return 0;
}

} // namespace

uint32_t CSystem::drawUniqueNumber() {
    return getRandomNumberGenerator()->generate();
}

// Tests and queries

bool CSystem::exists(IURI* uri) {
    if (!uri)
        return false;
    if (isFileURI(uri))
        return m_pathService->fileExists(*uri);
    return getFileSystemManager()->fileExists(*uri);
}

bool CSystem::isFolder(IURI* uri) {
    if (!uri)
        return false;
    if (!isFileURI(uri))
        return getFileSystemManager()->folderExists(*uri);
    const std::string path = toLocalPath(*uri);
    struct stat data {};
    return !path.empty() && ::stat(path.c_str(), &data) == 0 && S_ISDIR(data.st_mode);
}

uint64_t CSystem::getFileSize(IURI* uri) {
    if (!uri)
        throw CInvalidArgError(String(u"uri"), String(u"CSystem::getFileSize"), this);
    if (!isFileURI(uri))
        return uint64_t(getFileSystemManager()->getFileSize(*uri));
    const std::string path = toLocalPath(*uri);
    struct stat data {};
    if (path.empty() || ::stat(path.c_str(), &data) != 0)
        throw CFileNotFoundError(*uri);
    return S_ISDIR(data.st_mode) ? 0 : uint64_t(data.st_size);
}

P<IFileInformation> CSystem::getFileInformation(IURI* uri) {
    if (!uri)
        throw CInvalidArgError(String(u"uri"), String(u"CSystem::getFileInformation"), this);
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).getFileInformation(*uri);
}

// Copies and deletes

void CSystem::copyFile(IURI* source, IURI* target, bool overwrite, ICopyFileProgessListener* listener) {
    if (!source || !target)
        throw CInvalidArgError(String(u""), String(u"CSystem::copyFile"), this);
    if (isFileURI(source) && isFileURI(target)) {
        try {
            m_localFileSystem->copyFile(*source, *target, overwrite, listener);
            return;
        } catch (const CMethodNotImplementedError&) {
            // No copy of its own: the manager copies through streams.
        }
    }
    getFileSystemManager()->copyFile(*source, *target, overwrite, listener);
}

void CSystem::copyFile(IURI* source, IURI* target, bool overwrite) {
    copyFile(source, target, overwrite, nullptr);
}

bool CSystem::deleteFile(IURI* uri) {
    if (!uri || uri->isEmpty() || !m_localFileSystem)
        return false;
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).deleteFile(*uri, false);
}

bool CSystem::deleteFileUndoable(IURI* uri) {
    if (!uri)
        return false;
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).deleteFile(*uri, true);
}

bool CSystem::deleteFolder(IURI* uri) {
    if (!uri || uri->isEmpty())
        return false;
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).deleteFolder(*uri, false);
}

bool CSystem::deleteFolderUndoable(IURI* uri) {
    if (!uri)
        return false;
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).deleteFolder(*uri, true);
}

bool CSystem::deleteNonEmptyFolder(IURI* uri) {
    if (!uri || uri->isEmpty())
        return false;
    return (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).deleteNonEmptyFolder(*uri, false);
}

// Folders

void CSystem::createFolder(IURI* uri, bool failIfExists) {
    if (!uri)
        throw CInvalidArgError(String(u"uri"), String(u"CSystem::createFolder"), this);
    (isFileURI(uri) ? *m_localFileSystem : managerFileSystem()).createFolder(*uri, failIfExists);
}

void CSystem::createFolderPath(IURI* uri, bool failIfExists) {
    if (!uri)
        return;
    P<IURI> parent = uri->getParent();
    if (!parent || parent->equals(*uri))
        return;
    if (!isFolder(parent.get()))
        createFolderPath(parent.get(), failIfExists);
    if (isFolder(parent.get()))
        createFolder(uri, failIfExists);
}

// Unique and temporary items

P<IURI> CSystem::createUniqueFile(IURI* folder, const String& prefix, const String& suffix) {
    if (!folder)
        throw CInvalidArgError(String(u"folder"), String(u"CSystem::createUniqueFile"), this);
    if (!isFileURI(folder))
        throw CURITypeNotSupportedError(folder);
    if (!isFolder(folder))
        createFolder(folder, false);
    const std::string head = utf8Of(prefix);
    const std::string tail = utf8Of(suffix);
    int error = 0;
    // Only a taken name is cured by another one.
    for (int32_t attempt = 0; attempt < kUniqueNameAttempts && (attempt == 0 || error == EEXIST); ++attempt) {
        P<IURI> candidate = resolveName(*folder, stringOfUtf8(head + hex8(drawUniqueNumber()) + tail));
        const std::string path = toLocalPath(*candidate);
        const int fd = path.empty() ? -1 : createExclusive(path);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        error = path.empty() ? EINVAL : errno;
    }
    throwWin32Error(error, String(u"Error creating unique file name. %ERRORDESC%"), folder);
}

P<IURI> CSystem::createUniqueFolder(IURI* parent, const String& prefix, const String& suffix) {
    if (!parent)
        throw CInvalidArgError(String(u"parent"), String(u"CSystem::createUniqueFolder"), this);
    const std::string head = utf8Of(prefix);
    const std::string tail = utf8Of(suffix);
    String lastMessage(u"");
    // Under the per-user temporary folder the new folder is private too.
    bool privateFolder = false;
    if (isFileURI(parent)) {
        std::string temporary;
        try {
            temporary = toLocalPath(*getTempFolder());
        } catch (const CException&) {
            // No usable temporary folder: the parent is none of it.
        }
        const std::string path = toLocalPath(*parent);
        privateFolder = !temporary.empty() && path.compare(0, temporary.size(), temporary) == 0;
    }
    for (int32_t attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        P<IURI> candidate = resolveName(*parent, stringOfUtf8(head + hex8(drawUniqueNumber()) + tail + "/"));
        if (!isFileURI(parent)) {
            try {
                createFolderPath(candidate.get(), true);
                return candidate;
            } catch (const CException& error) {
                lastMessage = error.getMessage();
            }
            continue;
        }
        try {
            P<IURI> folder = candidate->getParent();
            if (folder && !isFolder(folder.get()))
                createFolderPath(folder.get(), false);
        } catch (const CException& error) {
            lastMessage = error.getMessage();
            break;
        }
        const std::string path = toLocalPath(*candidate);
        if (!path.empty() && ::mkdir(path.c_str(), privateFolder ? 0700 : 0777) == 0)
            return candidate;
        const int error = path.empty() ? EINVAL : errno;
        lastMessage = getWin32ErrorText(error);
        if (error != EEXIST)
            break;
    }
    String text(u"Error creating unique folder name. %ERRORDESC%");
    throw CError(String::replaceAll(text, String(u"%ERRORDESC%"), lastMessage));
}

P<IURI> CSystem::createTempFile(const String& prefix, const String& suffix) {
    P<IURI> uri = createUniqueFile(getTempFolder().get(), prefix, suffix);
    // Streams that record into temporary files make them on any thread.
    CMutexLock lock(m_mutex);
    m_tempFiles->add(uri.get());
    return uri;
}

void CSystem::deleteTempFiles() {
    std::vector<P<IURI>> files;
    {
        CMutexLock lock(m_mutex);
        for (int32_t i = 0; i < m_tempFiles->getSize(); ++i)
            files.emplace_back(checkedCast<IURI>(m_tempFiles->get(i)));
        m_tempFiles->clear();
    }
    for (const P<IURI>& uri : files) {
        // One file that cannot go must not keep the others.
        try {
            if (exists(uri.get()))
                deleteFile(uri.get());
        } catch (const CException&) {
        }
    }
}

P<IURI> CSystem::createTempFolder(const String& prefix, const String& suffix) {
    return createUniqueFolder(getTempFolder().get(), prefix, suffix);
}

// Moves

void CSystem::moveFile(IURI* source, IURI* target, bool replace, ICopyFileProgessListener* listener) {
    if (!source || !target)
        throw CInvalidArgError(String(u""), String(u""));
    if (!isFileURI(source) || !isFileURI(target)) {
        getFileSystemManager()->moveFile(*source, *target, replace, listener);
        return;
    }
    const int64_t size = int64_t(getFileSize(source));
    const std::string sourcePath = requireLocalPath(*source);
    const std::string targetPath = requireLocalPath(*target);
    if (listener)
        listener->onCopyProgress(0, size);
    int error = renameLocal(sourcePath, targetPath, replace);
    if (error == EXDEV)
        error = moveAcrossFileSystems(sourcePath, targetPath, replace);
    if (error != 0)
        throwMoveFileError(*source, sourcePath, targetPath, error);
    if (listener)
        listener->onCopyProgress(size, size);
}

void CSystem::moveFile(IURI* source, IURI* target, bool replace) {
    moveFile(source, target, replace, nullptr);
}

namespace {

int moveLocalFolder(const std::string& source, const std::string& target) {
    const int error = renameLocal(source, target, false);
    return error == EXDEV ? moveAcrossFileSystems(source, target, false) : error;
}

} // namespace

void CSystem::moveFolder(IURI* source, IURI* target, bool replace) {
    if (!source || !target)
        throw CInvalidArgError(String(u""), String(u""));
    if (!isFileURI(source) || !isFileURI(target)) {
        getFileSystemManager()->moveFolder(*source, *target, replace);
        return;
    }
    const std::string sourcePath = requireLocalPath(*source);
    const std::string targetPath = requireLocalPath(*target);
    int error = moveLocalFolder(sourcePath, targetPath);
    if (replace && (error == EEXIST || error == ENOTEMPTY)) {
        // The old target waits aside until the move has worked, and comes back if not.
        std::string aside = setAside(targetPath, error);
        if (!aside.empty()) {
            error = moveLocalFolder(sourcePath, targetPath);
            if (error == 0)
                removeLocalTree(aside);
            else
                renameLocal(aside, targetPath, false);
        }
    }
    if (error != 0)
        throw CFileError(moveFailureText(u"tessel.CSystem.MoveFolderFailed", u"Error moving folder '%SRC%' to '%DEST%'.",
                                         uriText(*source), uriText(*target)),
                         source);
}

// Waiting for a free file

bool CSystem::waitForFileAccess(IURI* uri, int32_t timeoutMs, int32_t intervalMs, bool mustExist) {
    if (!isFileURI(uri))
        return false;
    const std::string path = toLocalPath(*uri);
    P<IURI> parent = uri->getParent();
    if (path.empty() || !parent || toLocalPath(*parent).empty())
        throw CInvalidArgError(String(u""), String(u""));
    int32_t remaining = timeoutMs;
    int32_t wait = std::min(std::max(intervalMs, int32_t(100)), remaining);
    for (;;) {
        // Share modes are advisory locks here: only a process that locks the file holds it.
        bool created = false;
        int fd = -1;
        if (!mustExist) {
            fd = createExclusive(path);
            created = fd >= 0;
        }
        if (fd < 0)
            fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (created)
                deleteFile(uri);
            if (free)
                return true;
        }
        if (remaining <= 0 || wait <= 0)
            return false;
        remaining -= std::max(wait, int32_t(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

// Local copies

P<IURI> CSystem::makeLocalCopy(IURI* folder, IURI* uri, ILocalCopyProgressListener* listener) {
    if (!folder || !uri)
        throw CInvalidArgError(String(u""), String(u"CSystem::makeLocalCopy"), this);
    if (isFileURI(uri))
        return uri->clone();
    // A local copy goes to a local folder, where its file is made exclusively.
    if (!isFileURI(folder))
        throw CURITypeNotSupportedError(folder);
    P<CMersenneTwisterRandomNumberGenerator> generator = make<CMersenneTwisterRandomNumberGenerator>();
    createFolder(folder, false);
    P<IFileObject> object;
    try {
        object = getFileSystemManager()->getFileObject(*uri);
    } catch (const CURITypeNotSupportedError&) {
    }
    if (!object)
        return nullptr;

    // The name comes from a device or an archive: without separators, and never "." or
    // "..", it stays inside the folder.
    const String name = makeValidFileName(object->getName(), String(u"_"));
    std::string fileName = utf8Of(name);
    if (fileName.empty() || fileName == "." || fileName == "..")
        fileName = "_";
    const std::string folderPath = requireLocalPath(*folder);
    const std::string base = folderPath == "/" ? "" : folderPath;

    P<IInStream> input = getStreamManager()->tryCreateInStream(*uri, eShareRead);
    if (!input)
        throw CError(String::concat("could not open in stream for local filecopy: uri: ", uriText(*uri)));

    const size_t firstDot = fileName.find('.');
    const size_t lastDot = fileName.rfind('.');
    const std::string stem = fileName.substr(0, firstDot);
    const std::string extension = lastDot == std::string::npos ? std::string() : fileName.substr(lastDot);
    std::string path = base + "/" + fileName;
    int fd = createExclusive(path);
    int error = fd < 0 ? errno : 0;
    for (int32_t attempt = 0; fd < 0 && error == EEXIST && attempt < kLocalCopyNameAttempts; ++attempt) {
        path = base + "/" + stem + "-" + std::to_string((generator->generate() / 2) % 100000) + extension;
        fd = createExclusive(path);
        error = fd < 0 ? errno : 0;
    }
    if (fd < 0 && error == EEXIST) {
        P<IURI> unique = createUniqueFile(folder, stringOfUtf8(stem + "-"), stringOfUtf8(extension));
        path = toLocalPath(*unique);
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        error = fd < 0 ? errno : 0;
        if (fd < 0)
            ::unlink(path.c_str());
    }
    if (fd < 0)
        throwWin32Error(error,
                        String::concat("could not open target out stream for local filecopy: uri: ",
                                       stringOfUtf8(path + " (")) +
                            u"%ERRORDESC%)");
    P<IURI> target = toFileURI(path, false);

    // A cancelled or failed copy leaves no partial file behind.
    bool cancelled = false;
    try {
        std::vector<char> buffer(kLocalCopyBufferSize);
        while (!input->isEnd()) {
            const int32_t got = input->read(buffer.data(), kLocalCopyBufferSize);
            if (got > 0 && listener &&
                !listener->onLocalCopyProgress(name, input->getPosition(), input->getSize())) {
                cancelled = true;
                break;
            }
            if (got == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                continue;
            }
            if (const int failure = writeAll(fd, buffer.data(), size_t(got)))
                throwWin32Error(failure, String::concat("could not write local filecopy: uri: ", stringOfUtf8(path + " (")) +
                                             u"%ERRORDESC%)");
        }
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0 && !cancelled)
            throwWin32Error(errno, String::concat("could not write local filecopy: uri: ", stringOfUtf8(path + " (")) +
                                       u"%ERRORDESC%)");
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.c_str());
        throw;
    }
    if (cancelled) {
        ::unlink(path.c_str());
        return nullptr;
    }
    return target;
}

} // namespace tessel::win32
