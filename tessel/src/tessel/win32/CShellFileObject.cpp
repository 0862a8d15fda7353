#include "tessel/win32/CShellFileObject.h"

#include "tessel/CReadOnlyError.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/win32/shellIdUri.h"

namespace tessel::win32 {

CShellFileObject::CShellFileObject(P<CShellFolder> folder, P<CItemIDList> item) : m_folder(std::move(folder)) {
    if (!m_folder)
        return;
    // A folder cannot be bound here, so this is reached only with one made elsewhere.
    P<CItemIDList> absolute = m_folder->getIdList();
    if (item)
        absolute->append(*item);
    P<IURI> uri = makeShellIdUri(*absolute, false);
    throw CURITypeNotSupportedError(uri.get());
}

int32_t CShellFileObject::getType() {
    return m_kind;
}

bool CShellFileObject::isFile() {
    return m_kind == 0;
}

bool CShellFileObject::isFolder() {
    return m_kind == 1;
}

bool CShellFileObject::hasSubFolders() {
    return false;
}

bool CShellFileObject::isFileSystemAncestor() {
    return false;
}

String CShellFileObject::getName() {
    return String(u"");
}

int64_t CShellFileObject::getSize() {
    return -1;
}

int64_t CShellFileObject::getAccessedTimeMicros() {
    return -1;
}

int64_t CShellFileObject::getModifiedTimeMicros() {
    return -1;
}

int64_t CShellFileObject::getCreatedTimeMicros() {
    return -1;
}

String CShellFileObject::uriText() {
    return m_uri ? m_uri->toString() : String(u"");
}

void CShellFileObject::setCreatedTimeMicros(int64_t) {
    throw CReadOnlyError(uriText());
}

int32_t CShellFileObject::getAttributes() {
    return 0;
}

void CShellFileObject::setAttributes(int32_t) {
    throw CReadOnlyError(uriText());
}

P<IURI> CShellFileObject::getURI() {
    return m_uri;
}

P<IURI> CShellFileObject::getIconURI(bool) {
    return nullptr;
}

String CShellFileObject::getTypeName() {
    return String(u"");
}

} // namespace tessel::win32
