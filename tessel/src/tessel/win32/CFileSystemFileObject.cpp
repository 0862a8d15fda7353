#include "tessel/win32/CFileSystemFileObject.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"
#include "tessel/win32/fileTimes.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/fileObjectShell.h"
#include "tessel/win32/utf8Text.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

int64_t toMicros(const struct statx_timestamp& time) {
    return fileTimeToMicros(unixTimeToFileTime(time.tv_sec, time.tv_nsec));
}

std::string lastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || path == "/" ? path : path.substr(slash + 1);
}

bool isHiddenName(const std::string& name) {
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// The local path of a URI with one trailing "/" removed; empty when it is not local.
std::string itemPath(const IURI& uri) {
    std::string path = toLocalPath(uri);
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

uint32_t attributeWord(mode_t mode, const std::string& name) {
    uint32_t word = 0;
    if (S_ISDIR(mode))
        word |= eFindDirectory;
    if ((mode & kWriteBits) == 0)
        word |= eFindReadOnly;
    if (isHiddenName(name))
        word |= eFindHidden;
    return word;
}

} // namespace

bool readLocalItem(const std::string& path, const std::string& name, SLocalItem& item) {
    struct statx data {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &data) != 0)
        return false;
    item.folder = S_ISDIR(data.stx_mode);
    item.size = item.folder ? 0 : int64_t(data.stx_size);
    item.accessed = toMicros(data.stx_atime);
    item.modified = toMicros(data.stx_mtime);
    item.created = (data.stx_mask & STATX_BTIME) ? toMicros(data.stx_btime) : -1;
    item.attributes = 0;
    uint32_t word = attributeWord(data.stx_mode, name);
    if (word & eFindHidden)
        item.attributes |= eFileHidden;
    if (word & eFindReadOnly)
        item.attributes |= eFileReadOnly;
    return true;
}

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri, CVolumeManager* volumes) {
    std::string path = itemPath(uri);
    if (path.empty())
        throwWin32Error(ENOENT, String(), &uri);
    SLocalItem item;
    m_name = lastSegment(path);
    if (!readLocalItem(path, m_name, item))
        throwWin32Error(errno, String(), &uri);
    m_attributes = (item.folder ? uint32_t(eFindDirectory) : 0u) |
                   ((item.attributes & eFileHidden) ? uint32_t(eFindHidden) : 0u) |
                   ((item.attributes & eFileReadOnly) ? uint32_t(eFindReadOnly) : 0u);
    m_size = item.size;
    m_accessed = item.accessed;
    m_written = item.modified;
    m_created = item.created;
    if (item.folder) {
        P<CVolumeManager> facts = volumes ? P<CVolumeManager>(volumes) : make<CVolumeManager>();
        readMountPoint(path, *facts);
    }
    m_uri = uri.clone();
}

void CFileSystemFileObject::readMountPoint(const std::string& path, CVolumeManager& volumes) {
    SMountEntry entry;
    try {
        if (!volumes.findMount(path, entry))
            return;
    } catch (const CException&) {
        // Without a mount table the folder is a plain folder.
        return;
    }
    m_size = m_accessed = m_written = m_created = 0;
    SDeviceFacts facts;
    if (volumes.readFacts(entry, facts)) {
        m_size = facts.size > 0 ? facts.size : 0;
        struct statx data {};
        if (!facts.node.empty() && ::statx(AT_FDCWD, facts.node.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &data) == 0) {
            m_accessed = toMicros(data.stx_atime);
            m_written = toMicros(data.stx_mtime);
            m_created = (data.stx_mask & STATX_BTIME) ? toMicros(data.stx_btime) : 0;
        }
    }
    m_name = facts.label.empty() ? path : facts.label + " (" + path + ")";
}

int32_t CFileSystemFileObject::getType() {
    return (m_attributes & eFindDirectory) ? 1 : 0;
}

bool CFileSystemFileObject::isFile() {
    return (m_attributes & eFindDirectory) == 0;
}

bool CFileSystemFileObject::isFolder() {
    return (m_attributes & eFindDirectory) != 0;
}

bool CFileSystemFileObject::hasSubFolders() {
    return isFolder();
}

bool CFileSystemFileObject::isFileSystemAncestor() {
    return isFolder();
}

String CFileSystemFileObject::getName() {
    return stringOfUtf8(m_name);
}

int64_t CFileSystemFileObject::getSize() {
    return m_size;
}

int64_t CFileSystemFileObject::getAccessedTimeMicros() {
    return m_accessed;
}

int64_t CFileSystemFileObject::getModifiedTimeMicros() {
    return m_written;
}

int64_t CFileSystemFileObject::getCreatedTimeMicros() {
    return m_created;
}

void CFileSystemFileObject::setCreatedTimeMicros(int64_t time) {
    // The record keeps what the disk holds, and the disk keeps its birth time.
    setFileCreatedTime(*m_uri, time);
}

int32_t CFileSystemFileObject::getAttributes() {
    return ((m_attributes & eFindHidden) ? eFileHidden : 0) | ((m_attributes & eFindReadOnly) ? eFileReadOnly : 0);
}

void CFileSystemFileObject::setAttributes(int32_t attributes) {
    m_attributes = uint32_t(setFileAttributes(*m_uri, attributes));
}

int32_t CFileSystemFileObject::setFileAttributes(const IURI& uri, int32_t attributes) {
    std::string path = itemPath(uri);
    if (path.empty())
        throwWin32Error(ENOENT);
    struct stat data {};
    if (::stat(path.c_str(), &data) != 0)
        throwWin32Error(errno);
    mode_t mode = data.st_mode & 07777;
    mode_t wanted = (attributes & eFileReadOnly) ? (mode & ~kWriteBits) : (mode | S_IWUSR);
    if (wanted != mode && ::chmod(path.c_str(), wanted) != 0)
        throwWin32Error(errno);
    return int32_t(attributeWord((data.st_mode & ~mode_t(07777)) | wanted, lastSegment(path)));
}

void CFileSystemFileObject::setFileCreatedTime(const IURI& uri, int64_t) {
    std::string path = itemPath(uri);
    if (path.empty())
        throwWin32Error(ENOENT);
    struct stat data {};
    if (::stat(path.c_str(), &data) != 0)
        throwWin32Error(errno);
}

P<IURI> CFileSystemFileObject::getURI() {
    return m_uri;
}

P<IURI> CFileSystemFileObject::getIconURI(bool open) {
    bool& computed = open ? m_openIconComputed : m_closedIconComputed;
    P<IURI>& icon = open ? m_openIcon : m_closedIcon;
    if (!computed) {
        icon = fileObjectIconURI(*m_uri, isFolder(), open);
        computed = true;
    }
    return icon;
}

String CFileSystemFileObject::getTypeName() {
    return fileObjectTypeName(*m_uri);
}

} // namespace tessel::win32
