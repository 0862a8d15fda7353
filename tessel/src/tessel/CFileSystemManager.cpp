#include "tessel/CFileSystemManager.h"

#include "tessel/CArray.h"
#include "tessel/CConstArray.h"
#include "tessel/CFileTimes.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/IURI.h"
#include "tessel/win32/localPath.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"
#include "tessel/win32/CSafeReplacement.h"

namespace tessel {

namespace {

String describe(const IURI& uri) {
    return const_cast<IURI&>(uri).toString();
}

CFileError fileError(const char16_t* key, const char16_t* text, const IURI& source, const IURI& destination) {
    String message = localize(String(key), String(text));
    message = String::replaceAll(message, String(u"%SRC%"), describe(source));
    message = String::replaceAll(message, String(u"%DEST%"), describe(destination));
    return CFileError(message);
}

// Same or nested items, by canonical local paths (or by URI text when not local).
bool overlaps(const IURI& source, const IURI& destination, bool folders) {
    std::string a = win32::canonicalPath(source);
    std::string b = win32::canonicalPath(destination);
    if (a.empty() || b.empty()) {
        String sa = toUTF8(describe(source));
        String sb = toUTF8(describe(destination));
        a.assign(reinterpret_cast<const char*>(sa->getData()), size_t(sa->getByteLength()));
        b.assign(reinterpret_cast<const char*>(sb->getData()), size_t(sb->getByteLength()));
    }
    while (a.size() > 1 && a.back() == '/')
        a.pop_back();
    while (b.size() > 1 && b.back() == '/')
        b.pop_back();
    if (a == b)
        return true;
    if (!folders)
        return false;
    auto inside = [](const std::string& inner, const std::string& outer) {
        return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
               (outer == "/" || inner[outer.size()] == '/');
    };
    return inside(a, b) || inside(b, a);
}

} // namespace

CFileSystemManager::CFileSystemManager() : m_mutex(createMutex()), m_fileSystems(make<CArray>(10)) {}

CFileSystemManager::~CFileSystemManager() {
    // A file system that outlives the manager must not keep a pointer to it.
    if (m_subscribed) {
        for (int32_t i = m_fileSystems->getSize() - 1; i >= 0; --i) {
            if (P<IFileSystem> fileSystem = fileSystemAt(i))
                fileSystem->removeVolumeListener(this);
        }
    }
}

P<IFileSystem> CFileSystemManager::fileSystemAt(int32_t index) {
    return P<IFileSystem>(dynamic_cast<IFileSystem*>(m_fileSystems->get(index)));
}

P<IFileSystem> CFileSystemManager::findLastFirst(const std::function<bool(IFileSystem&)>& claims) {
    for (int32_t i = m_fileSystems->getSize() - 1; i >= 0; --i) {
        P<IFileSystem> fileSystem = fileSystemAt(i);
        if (fileSystem && claims(*fileSystem))
            return fileSystem;
    }
    return nullptr;
}

P<IFileSystem> CFileSystemManager::findFirstFirst(const std::function<bool(IFileSystem&)>& claims) {
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        P<IFileSystem> fileSystem = fileSystemAt(i);
        if (fileSystem && claims(*fileSystem))
            return fileSystem;
    }
    return nullptr;
}

#define TESSEL_CLAIMS_URI [&](IFileSystem& fs) { return fs.isURISupported(uri); }

bool CFileSystemManager::isURISupported(const IURI& uri) {
    CMutexLock lock(m_mutex);
    return findLastFirst(TESSEL_CLAIMS_URI) != nullptr;
}

bool CFileSystemManager::isVolumeIDSupported(const String& id) {
    CMutexLock lock(m_mutex);
    return findLastFirst([&](IFileSystem& fs) { return fs.isVolumeIDSupported(id); }) != nullptr;
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->getVolume(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolumeByID(const String& id) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst([&](IFileSystem& fs) { return fs.isVolumeIDSupported(id); });
    if (!fileSystem)
        throw CInvalidVolumeIDError(id);
    return fileSystem->getVolumeByID(id);
}

P<IConstEnum> CFileSystemManager::getVolumes(const String& scheme) {
    CMutexLock lock(m_mutex);
    P<CConstArray> all = newConstArray();
    int32_t count = m_fileSystems->getSize();
    for (int32_t i = 0; i < count; ++i) {
        if (P<IFileSystem> fileSystem = fileSystemAt(i)) {
            P<IConstEnum> volumes = fileSystem->getVolumes(scheme);
            if (volumes)
                all->addAll(volumes.get());
        }
    }
    return all->getEnum();
}

P<IConstEnum> CFileSystemManager::getRootURIs() {
    CMutexLock lock(m_mutex);
    P<CConstArray> all = newConstArray();
    int32_t count = m_fileSystems->getSize();
    for (int32_t i = 0; i < count; ++i) {
        if (P<IFileSystem> fileSystem = fileSystemAt(i)) {
            P<IConstEnum> roots = fileSystem->getRootURIs();
            if (roots)
                all->addAll(roots.get());
        }
    }
    return all->getEnum();
}

void CFileSystemManager::subscribeAll(bool subscribe) {
    for (int32_t i = m_fileSystems->getSize() - 1; i >= 0; --i) {
        P<IFileSystem> fileSystem = fileSystemAt(i);
        if (!fileSystem)
            continue;
        if (subscribe)
            fileSystem->addFrailVolumeListener(this);
        else
            fileSystem->removeVolumeListener(this);
    }
    m_subscribed = subscribe;
}

void CFileSystemManager::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex);
    m_volumeListeners.add(listener, false);
    if (m_volumeListeners.getCount() == 1)
        subscribeAll(true);
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex);
    m_volumeListeners.add(listener, true);
    if (m_volumeListeners.getCount() == 1)
        subscribeAll(true);
}

void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex);
    m_volumeListeners.remove(listener);
    if (m_volumeListeners.getCount() == 0)
        subscribeAll(false);
}

void CFileSystemManager::onVolumeArrival(IFileSystem&, IFileSystemVolume& volume) {
    CMutexLock lock(m_mutex);
    m_volumeListeners.notifyAll(
        [&](IFileSystemVolumeListener* listener) { listener->onVolumeArrival(*this, volume); });
}

void CFileSystemManager::onVolumeRemoval(IFileSystem&, IFileSystemVolume& volume) {
    CMutexLock lock(m_mutex);
    m_volumeListeners.notifyAll(
        [&](IFileSystemVolumeListener* listener) { listener->onVolumeRemoval(*this, volume); });
}

int64_t CFileSystemManager::getAvailableSpace(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->getAvailableSpace(uri);
}

P<IConstEnum> CFileSystemManager::getURIChain(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->getURIChain(uri);
}

P<IFileObjectCursor> CFileSystemManager::createFolderCursor(const IURI& uri, const String& filter) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->createFolderCursor(uri, filter);
}

P<IFileObjectCursor> CFileSystemManager::createFolderCursor(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->createFolderCursor(uri);
}

bool CFileSystemManager::isVirtualURI(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->isVirtualURI(uri);
}

P<IFileObject> CFileSystemManager::getFileObject(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->getFileObject(uri);
}

P<IIcon> CFileSystemManager::getIcon() {
    return nullptr;
}

P<IStreamFactory> CFileSystemManager::getStreamFactory(IBase*) {
    return nullptr;
}

P<IFileInformation> CFileSystemManager::getFileInformation(const IURI& uri) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->getFileInformation(uri);
}

bool CFileSystemManager::deleteFile(const IURI& uri, bool undoable) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    return fileSystem ? fileSystem->deleteFile(uri, undoable) : false;
}

bool CFileSystemManager::deleteFolder(const IURI& uri, bool undoable) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    return fileSystem ? fileSystem->deleteFolder(uri, undoable) : false;
}

bool CFileSystemManager::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    return fileSystem ? fileSystem->deleteNonEmptyFolder(uri, undoable) : false;
}

bool CFileSystemManager::createFolder(const IURI& uri, bool failIfExists) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findFirstFirst(TESSEL_CLAIMS_URI);
    if (!fileSystem)
        throw CURITypeNotSupportedError(&uri);
    return fileSystem->createFolder(uri, failIfExists);
}

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    if (!fileSystem)
        return;
    CMutexLock lock(m_mutex);
    m_fileSystems->add(fileSystem);
    if (m_volumeListeners.getCount() > 0)
        fileSystem->addFrailVolumeListener(this);
}

void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> held(fileSystem);
    if (fileSystem && m_fileSystems->remove(fileSystem))
        fileSystem->removeVolumeListener(this);
}

#undef TESSEL_CLAIMS_URI

P<IFileObject> CFileSystemManager::lookUp(const IURI& uri) {
    try {
        return getFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

int64_t CFileSystemManager::getFileSize(const IURI& uri) {
    if (uri.isEmpty() || uri.isFolder())
        throw CFileNotFoundError(uri);
    P<IFileObject> object = lookUp(uri);
    if (!object || object->isFolder())
        throw CFileNotFoundError(uri);
    return object->getSize();
}

P<IFileTimes> CFileSystemManager::getFileTimes(const IURI& uri) {
    if (uri.isEmpty() || uri.isFolder())
        throw CFileNotFoundError(uri);
    P<IFileObject> object = lookUp(uri);
    if (!object)
        throw CFileNotFoundError(uri);
    return make<CFileTimes>(object->getCreatedTimeMicros() / 1000, object->getAccessedTimeMicros() / 1000,
                            object->getModifiedTimeMicros() / 1000, false);
}

bool CFileSystemManager::fileExists(const IURI& uri) {
    if (uri.isEmpty() || uri.isFolder())
        return false;
    P<IFileObject> object = lookUp(uri);
    return object && object->isFile();
}

bool CFileSystemManager::folderExists(const IURI& uri) {
    if (uri.isEmpty() || !uri.isFolder())
        return false;
    P<IFileObject> object = lookUp(uri);
    return object && object->isFolder();
}

void CFileSystemManager::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* listener) {
    if (source.isEmpty() || source.isFolder() || destination.isEmpty() || destination.isFolder())
        throw CInvalidArgError();
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findLastFirst([&](IFileSystem& fs) { return fs.isURISupported(destination); });
    if (fileSystem) {
        try {
            fileSystem->copyFile(source, destination, overwrite, listener);
            return;
        } catch (const CMethodNotImplementedError&) {
        }
    }
    fallbackCopy(source, destination, overwrite, listener);
}

void CFileSystemManager::fallbackCopy(const IURI& source, const IURI& destination, bool overwrite,
                                      ICopyFileProgessListener* listener) {
    if (!overwrite && fileExists(destination))
        throw fileError(u"tessel.CFileSystemManager.CopyFile.Error.FileExists",
                        u"Error copying file '%SRC%' to '%DEST%'. The file already exists.", source, destination);
    P<IStreamManager> streams = getStreamManager();
    // The source first: a missing source must not cost an existing destination.
    P<IInStream> input = streams->createInStream(source, eShareRead);
    win32::CSafeReplacement target(destination);
    bool complete = false;
    {
        P<IOutStream> output = streams->createOutStream(target.getWriteURI(), eShareExclusive, eCreateAlways, false);
        complete = copyStreamWithProgress(*input, *output, listener, 65536);
        input->close();
        output->close();
    }
    if (complete) {
        if (!target.commit(overwrite))
            throw fileError(u"tessel.CFileSystemManager.CopyFile.Error.FileExists",
                            u"Error copying file '%SRC%' to '%DEST%'. The file already exists.", source, destination);
    } else if (target.writesInPlace())
        deleteFile(destination, false);
}

void CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* listener) {
    if (source.isEmpty() || source.isFolder() || destination.isEmpty() || destination.isFolder())
        throw CInvalidArgError();
    if (overlaps(source, destination, false))
        throw CInvalidArgError();
    copyFile(source, destination, overwrite, listener);
    if (fileExists(destination))
        deleteFile(source, true);
}

void CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite) {
    moveFile(source, destination, overwrite, nullptr);
}

void CFileSystemManager::moveFolder(const IURI& source, const IURI& destination, bool overwrite) {
    if (source.isEmpty() || !source.isFolder() || destination.isEmpty() || !destination.isFolder())
        throw CInvalidArgError();
    if (overlaps(source, destination, true))
        throw CInvalidArgError();
    if (moveFolderRecursively(source, destination, overwrite) && folderExists(destination))
        deleteNonEmptyFolder(source, true);
}

bool CFileSystemManager::moveFolderRecursively(const IURI& source, const IURI& destination, bool overwrite) {
    if (source.isEmpty() || !source.isFolder() || destination.isEmpty() || !destination.isFolder())
        throw CInvalidArgError();
    if (folderExists(destination) && overwrite)
        deleteNonEmptyFolder(destination, false);
    if (folderExists(destination))
        throw fileError(u"tessel.CFileSystemManager.MoveFolderFailed.FolderExists",
                        u"Error moving folder '%SRC%' to '%DEST%'. The folder already exists.", source, destination);
    createFolder(destination, false);
    if (!folderExists(destination))
        throw fileError(u"tessel.CFileSystemManager.MoveFolderFailed.CreateFolder",
                        u"Error moving folder '%SRC%' to '%DEST%'. Could not create the folder.", source,
                        destination);
    P<IFileObjectCursor> cursor = createFolderCursor(source, String(u""));
    while (cursor && cursor->next()) {
        P<IURI> entry = cursor->getURI();
        String name = cursor->getName();
        if (cursor->isFolder())
            name = name + u"/";
        CURI reference(String(), name, String(), String(), String(), String(), String());
        P<IURI> target = make<CURI>(destination, reference);
        if (cursor->isFolder()) {
            moveFolderRecursively(*entry, *target, overwrite);
            continue;
        }
        bool failed = false;
        try {
            copyFile(*entry, *target, overwrite, nullptr);
        } catch (const CError&) {
            failed = true;
        }
        if (failed)
            throw fileError(u"tessel.CFileSystemManager.MoveFolderFailed", u"Error moving folder '%SRC%' to '%DEST%'.",
                            source, destination);
    }
    return true;
}

} // namespace tessel
