#include "tessel/archive/zip/CZipFileObjectCursor.h"

#include "archiveText.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IURI.h"
#include "tessel/archive/zip/CZipReader.h"

namespace tessel::archive::zip {

CZipFileObjectCursor::CZipFileObjectCursor(IFileObject* folder) : m_name(u""), m_children(make<CArray>(10)) {
    P<IURI> uri = folder->getURI();
    if (!uri || !uri->isScheme(u"zipfile"))
        throw CException(join(u"CZipFileObjectCursor: wrong URI '", uriText(uri), u"'"));
    // A damaged archive lists what was found before the damage.
    P<CZipReader> reader = make<CZipReader>();
    try {
        reader->loadURI(CURI(uri->getFragment()));
    } catch (const std::exception&) {
    }
    try {
        const String path = uri->getPath();
        for (int32_t i = 0; i < reader->getEntryCount(); ++i) {
            P<CZipFileObject> entry = reader->getEntry(i);
            P<IURI> parent = entry->getURI()->getParent();
            if (parent && parent->getPath() == path)
                m_children->add(entry);
        }
    } catch (const std::exception&) {
    }
}

bool CZipFileObjectCursor::next() {
    if (m_index < m_children->getSize())
        ++m_index;
    return m_index < m_children->getSize();
}

CZipFileObject* CZipFileObjectCursor::current() {
    if (m_index < 0 || m_index >= m_children->getSize())
        throw CInvalidObjectStateError(u"the cursor has no current entry", this);
    return dynamic_cast<CZipFileObject*>(m_children->get(m_index));
}

P<IFileObjectCursor> CZipFileObjectCursor::getChildren() {
    CZipFileObject* entry = current();
    if (!entry->isFolder())
        return nullptr;
    return make<CZipFileObjectCursor>(entry);
}

int32_t CZipFileObjectCursor::getType() {
    return current()->getType();
}

bool CZipFileObjectCursor::isFile() {
    return current()->isFile();
}

bool CZipFileObjectCursor::isFolder() {
    return current()->isFolder();
}

bool CZipFileObjectCursor::hasSubFolders() {
    return current()->hasSubFolders();
}

bool CZipFileObjectCursor::isFileSystemAncestor() {
    return current()->isFileSystemAncestor();
}

String CZipFileObjectCursor::getName() {
    return current()->getName();
}

int64_t CZipFileObjectCursor::getSize() {
    return current()->getSize();
}

int64_t CZipFileObjectCursor::getAccessedTimeMicros() {
    return current()->getAccessedTimeMicros();
}

int64_t CZipFileObjectCursor::getModifiedTimeMicros() {
    return current()->getModifiedTimeMicros();
}

int64_t CZipFileObjectCursor::getCreatedTimeMicros() {
    return current()->getCreatedTimeMicros();
}

void CZipFileObjectCursor::setCreatedTimeMicros(int64_t time) {
    current()->setCreatedTimeMicros(time);
}

int32_t CZipFileObjectCursor::getAttributes() {
    return current()->getAttributes();
}

void CZipFileObjectCursor::setAttributes(int32_t attributes) {
    current()->setAttributes(attributes);
}

P<IURI> CZipFileObjectCursor::getURI() {
    return current()->getURI();
}

P<IURI> CZipFileObjectCursor::getIconURI(bool open) {
    return current()->getIconURI(open);
}

String CZipFileObjectCursor::getTypeName() {
    return current()->getTypeName();
}

} // namespace tessel::archive::zip
