#include "tessel/win32/CFileSystemFolderCursor.h"

#include "tessel/CException.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/utf8Text.h"

#include <fnmatch.h>

namespace tessel::win32 {

namespace {

// A wild-card pattern as the shell reads it: "*" and "?" only, so a bracket stands for
// itself, and "*.*" matches names without a dot too.
std::string matchPattern(const String& pattern) {
    std::string text = utf8Of(pattern);
    if (text.empty() || text == "*" || text == "*.*")
        return {};
    std::string result;
    for (char c : text) {
        if (c == '[')
            result += "[[]";
        else
            result.push_back(c);
    }
    return result;
}

} // namespace

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI& folder, const String& pattern)
    : m_path(toLocalPath(folder)), m_pattern(matchPattern(pattern)) {
    if (!m_path.empty()) {
        if (m_path.back() != '/')
            m_path.push_back('/');
        m_dir = ::opendir(m_path.c_str());
    }
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    if (m_dir)
        ::closedir(m_dir);
}

bool CFileSystemFolderCursor::next() {
    while (m_dir) {
        struct dirent* entry = ::readdir(m_dir);
        if (!entry) {
            ::closedir(m_dir);
            m_dir = nullptr;
            return false;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!m_pattern.empty() && ::fnmatch(m_pattern.c_str(), name.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) != 0)
            continue;
        m_name = name;
        m_item = SLocalItem{};
        m_iconValid[0] = m_iconValid[1] = false;
        m_icon[0] = m_icon[1] = nullptr;
        // A dangling link is still an entry: a file without size or times.
        readLocalItem(m_path + name, m_name, m_item);
        return true;
    }
    return false;
}

P<IFileObjectCursor> CFileSystemFolderCursor::getChildren() {
    if (!m_item.folder)
        throw CError(String(u"The file object is not a folder."));
    P<IURI> uri = getURI();
    return make<CFileSystemFolderCursor>(*uri, String(u""));
}

int32_t CFileSystemFolderCursor::getType() {
    return m_item.folder ? 1 : 0;
}

bool CFileSystemFolderCursor::isFile() {
    return !m_item.folder;
}

bool CFileSystemFolderCursor::isFolder() {
    return m_item.folder;
}

bool CFileSystemFolderCursor::hasSubFolders() {
    return m_item.folder;
}

bool CFileSystemFolderCursor::isFileSystemAncestor() {
    return m_item.folder;
}

String CFileSystemFolderCursor::getName() {
    return fromUTF8(m_name.c_str(), int32_t(m_name.size()));
}

int64_t CFileSystemFolderCursor::getSize() {
    return m_item.size;
}

int64_t CFileSystemFolderCursor::getAccessedTimeMicros() {
    return m_item.accessed;
}

int64_t CFileSystemFolderCursor::getModifiedTimeMicros() {
    return m_item.modified;
}

int64_t CFileSystemFolderCursor::getCreatedTimeMicros() {
    return m_item.created;
}

void CFileSystemFolderCursor::setCreatedTimeMicros(int64_t time) {
    CFileSystemFileObject::setFileCreatedTime(*getURI(), time);
}

int32_t CFileSystemFolderCursor::getAttributes() {
    return m_item.attributes;
}

void CFileSystemFolderCursor::setAttributes(int32_t attributes) {
    CFileSystemFileObject::setFileAttributes(*getURI(), attributes);
    readLocalItem(m_path + m_name, m_name, m_item);
}

P<IURI> CFileSystemFolderCursor::getURI() {
    return toFileURI(m_path + m_name, m_item.folder);
}

P<IURI> CFileSystemFolderCursor::getIconURI(bool open) {
    int slot = open ? 1 : 0;
    if (!m_iconValid[slot]) {
        m_icon[slot] = CFileSystem::getShellIcon(*getURI(), open);
        m_iconValid[slot] = true;
    }
    return m_icon[slot];
}

String CFileSystemFolderCursor::getTypeName() {
    return String(u"");
}

} // namespace tessel::win32
