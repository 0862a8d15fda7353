#include "tessel/win32/CFileSystemFileObject.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/localPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

// Seconds from 1900-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 2208988800LL;

int64_t toMicros(const struct statx_timestamp& time) {
    return (int64_t(time.tv_sec) + kUnixEpochSeconds) * 1000000 + int64_t(time.tv_nsec) / 1000;
}

std::string lastSegment(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos || trimmed == "/" ? trimmed : trimmed.substr(slash + 1);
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
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        item.attributes |= eFileHidden;
    if ((data.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        item.attributes |= eFileReadOnly;
    return true;
}

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri) : m_uri(uri.clone()), m_path(toLocalPath(uri)) {
    m_name = lastSegment(m_path);
    if (m_path.empty() || !readLocalItem(m_path, m_name, m_item))
        throw CFileNotFoundError(uri);
}

int32_t CFileSystemFileObject::getType() {
    return m_item.folder ? 1 : 0;
}

bool CFileSystemFileObject::isFile() {
    return !m_item.folder;
}

bool CFileSystemFileObject::isFolder() {
    return m_item.folder;
}

bool CFileSystemFileObject::hasSubFolders() {
    return isFolder();
}

bool CFileSystemFileObject::isFileSystemAncestor() {
    return isFolder();
}

String CFileSystemFileObject::getName() {
    return fromUTF8(m_name.c_str(), int32_t(m_name.size()));
}

int64_t CFileSystemFileObject::getSize() {
    return m_item.size;
}

int64_t CFileSystemFileObject::getAccessedTimeMicros() {
    return m_item.accessed;
}

int64_t CFileSystemFileObject::getModifiedTimeMicros() {
    return m_item.modified;
}

int64_t CFileSystemFileObject::getCreatedTimeMicros() {
    return m_item.created;
}

void CFileSystemFileObject::setCreatedTimeMicros(int64_t) {
    throw CMethodNotImplementedError(u"CFileSystemFileObject::setCreatedTimeMicros", this);
}

int32_t CFileSystemFileObject::getAttributes() {
    return m_item.attributes;
}

void CFileSystemFileObject::setAttributes(int32_t attributes) {
    setReadOnly(m_path, (attributes & eFileReadOnly) != 0);
    readLocalItem(m_path, m_name, m_item);
}

void CFileSystemFileObject::setReadOnly(const std::string& path, bool readOnly) {
    struct stat data {};
    if (::stat(path.c_str(), &data) != 0 ||
        ::chmod(path.c_str(), readOnly ? (data.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) & 07777
                                       : (data.st_mode | S_IWUSR) & 07777) != 0) {
        const char* text = strerrordesc_np(errno);
        throw CError(fromUTF8(text ? text : "Unknown error"));
    }
}

P<IURI> CFileSystemFileObject::getURI() {
    return m_uri;
}

P<IURI> CFileSystemFileObject::getIconURI(bool) {
    return nullptr;
}

String CFileSystemFileObject::getTypeName() {
    return String(u"");
}

} // namespace tessel::win32
