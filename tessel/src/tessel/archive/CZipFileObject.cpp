#include "tessel/archive/zip/CZipFileObject.h"

#include "archiveText.h"
#include "tessel/archive/CArchiveException.h"

namespace tessel::archive::zip {

CZipFileObject::CZipFileObject(const IURI& uri, const String& comment, int64_t size, int64_t time,
                               int64_t compressedSize, uint64_t directoryOffset)
    : m_name(entryName(&uri)), m_comment(comment), m_size(size), m_time(time), m_compressedSize(compressedSize),
      m_uri(uri.clone()), m_directoryOffset(directoryOffset) {}

int32_t CZipFileObject::getType() {
    if (!m_uri->hasPath() || m_uri->getPath()->isEmpty())
        throw CArchiveException(u"Error unknown file type");
    return isFolder() ? 1 : 0;
}

bool CZipFileObject::isFile() {
    return !isFolderURI(m_uri);
}

bool CZipFileObject::isFolder() {
    return isFolderURI(m_uri);
}

bool CZipFileObject::hasSubFolders() {
    return true;
}

bool CZipFileObject::isFileSystemAncestor() {
    return true;
}

String CZipFileObject::getName() {
    return m_name;
}

int64_t CZipFileObject::getSize() {
    return m_size;
}

int64_t CZipFileObject::getAccessedTimeMicros() {
    return m_time;
}

int64_t CZipFileObject::getModifiedTimeMicros() {
    return m_time;
}

int64_t CZipFileObject::getCreatedTimeMicros() {
    return m_time;
}

void CZipFileObject::setCreatedTimeMicros(int64_t) {}

int32_t CZipFileObject::getAttributes() {
    return 0;
}

void CZipFileObject::setAttributes(int32_t) {}

P<IURI> CZipFileObject::getURI() {
    return m_uri;
}

// The library has no file-type registry on Linux yet, so entries have neither icons nor
// type descriptions, like the local file objects.
P<IURI> CZipFileObject::getIconURI(bool) {
    return nullptr;
}

String CZipFileObject::getTypeName() {
    return String(u"");
}

int64_t CZipFileObject::getCompressedSize() {
    return m_compressedSize;
}

String CZipFileObject::getComment() {
    return m_comment;
}

} // namespace tessel::archive::zip
