#include "tessel/archive/CArchiveFileObject.h"

#include "archiveText.h"
#include "tessel/ITimeManager.h"
#include "tessel/archive/CArchiveException.h"

namespace tessel::archive {

CArchiveFileObject::CArchiveFileObject(const IURI& uri, const String& comment, int64_t time)
    : m_name(entryName(&uri)), m_comment(comment),
      m_time(time == -1 ? getTimeManager()->getCurrentTimeMicros() : time), m_uri(uri.clone()) {}

int32_t CArchiveFileObject::getType() {
    if (!m_uri->hasPath() || m_uri->getPath()->isEmpty())
        throw CArchiveException(u"Error unknown file type", CArchiveException::ARCHIVE_ID);
    return isFolder() ? 1 : 0;
}

bool CArchiveFileObject::isFile() {
    return !isFolderURI(m_uri);
}

bool CArchiveFileObject::isFolder() {
    return isFolderURI(m_uri);
}

bool CArchiveFileObject::hasSubFolders() {
    return true;
}

bool CArchiveFileObject::isFileSystemAncestor() {
    return true;
}

String CArchiveFileObject::getName() {
    return m_name;
}

int64_t CArchiveFileObject::getSize() {
    return -1;
}

int64_t CArchiveFileObject::getAccessedTimeMicros() {
    return m_time;
}

int64_t CArchiveFileObject::getModifiedTimeMicros() {
    return m_time;
}

int64_t CArchiveFileObject::getCreatedTimeMicros() {
    return m_time;
}

void CArchiveFileObject::setCreatedTimeMicros(int64_t) {}

int32_t CArchiveFileObject::getAttributes() {
    return 0;
}

void CArchiveFileObject::setAttributes(int32_t) {}

P<IURI> CArchiveFileObject::getURI() {
    return m_uri;
}

// The library has no file-type registry on Linux yet, so entries have neither icons nor
// type descriptions, like the local file objects.
P<IURI> CArchiveFileObject::getIconURI(bool) {
    return nullptr;
}

String CArchiveFileObject::getTypeName() {
    return String(u"");
}

int64_t CArchiveFileObject::getCompressedSize() {
    return -1;
}

String CArchiveFileObject::getComment() {
    return m_comment;
}

} // namespace tessel::archive
