#include "tessel/CFavoritesFileObjectCursor.h"

#include "tessel/CException.h"
#include "tessel/CFavoritesFileObject.h"
#include "tessel/IFileSystem.h"
#include "tessel/IURI.h"

namespace tessel {

CFavoritesFileObjectCursor::CFavoritesFileObjectCursor(P<IArray> favorites, P<IArray> fileSystems)
    : m_favorites(std::move(favorites)), m_fileSystems(std::move(fileSystems)) {}

CFavoritesFileObject& CFavoritesFileObjectCursor::current() {
    if (m_index < 0 || m_index >= m_favorites->getSize())
        throw CInvalidArgError(u"no current favourite", u"CFavoritesFileObjectCursor", this);
    return *dynamic_cast<CFavoritesFileObject*>(m_favorites->get(m_index));
}

bool CFavoritesFileObjectCursor::next() {
    if (m_index < m_favorites->getSize())
        ++m_index;
    return m_index < m_favorites->getSize();
}

P<IFileObjectCursor> CFavoritesFileObjectCursor::getChildren() {
    P<IURI> uri = current().getURI();
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        auto* fileSystem = dynamic_cast<IFileSystem*>(m_fileSystems->get(i));
        if (fileSystem && fileSystem->isURISupported(*uri))
            return fileSystem->createFolderCursor(*uri, String(u""));
    }
    return nullptr;
}

int32_t CFavoritesFileObjectCursor::getType() {
    return current().getType();
}

bool CFavoritesFileObjectCursor::isFile() {
    return current().isFile();
}

bool CFavoritesFileObjectCursor::isFolder() {
    return current().isFolder();
}

bool CFavoritesFileObjectCursor::hasSubFolders() {
    return current().hasSubFolders();
}

bool CFavoritesFileObjectCursor::isFileSystemAncestor() {
    return current().isFileSystemAncestor();
}

String CFavoritesFileObjectCursor::getName() {
    return current().getName();
}

int64_t CFavoritesFileObjectCursor::getSize() {
    return current().getSize();
}

int64_t CFavoritesFileObjectCursor::getAccessedTimeMicros() {
    return current().getAccessedTimeMicros();
}

int64_t CFavoritesFileObjectCursor::getModifiedTimeMicros() {
    return current().getModifiedTimeMicros();
}

int64_t CFavoritesFileObjectCursor::getCreatedTimeMicros() {
    return current().getCreatedTimeMicros();
}

void CFavoritesFileObjectCursor::setCreatedTimeMicros(int64_t time) {
    current().setCreatedTimeMicros(time);
}

int32_t CFavoritesFileObjectCursor::getAttributes() {
    return current().getAttributes();
}

void CFavoritesFileObjectCursor::setAttributes(int32_t attributes) {
    current().setAttributes(attributes);
}

P<IURI> CFavoritesFileObjectCursor::getURI() {
    return current().getURI();
}

P<IURI> CFavoritesFileObjectCursor::getIconURI(bool open) {
    return current().getIconURI(open);
}

String CFavoritesFileObjectCursor::getTypeName() {
    return current().getTypeName();
}

} // namespace tessel
