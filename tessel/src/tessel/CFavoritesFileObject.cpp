#include "tessel/CFavoritesFileObject.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IFileSystem.h"
#include "tessel/IFileType.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IIconFactory.h"
#include "tessel/IString.h"
#include "tessel/IValueStore.h"

namespace tessel {

namespace {

P<IURI> uriOrNone(const String& text) {
    if (text->isNull() || text->isEmpty())
        return nullptr;
    return make<CURI>(text);
}

P<IFileType> fileTypeOf(const IURI& uri) {
    P<IFileTypesManager> types = getFileTypesManager();
    return types ? types->getFileTypeOf(uri) : nullptr;
}

} // namespace

CFavoritesFileObject::CFavoritesFileObject(P<IURI> uri, P<IURI> openIconUri, P<IURI> closedIconUri, const String& name,
                                           const String& key, int64_t size, int64_t time, int32_t attributes,
                                           bool isFile, P<IFileSystem> fileSystem)
    : m_uri(std::move(uri)), m_openIconUri(std::move(openIconUri)), m_closedIconUri(std::move(closedIconUri)),
      m_name(name), m_key(key), m_size(size), m_time(time), m_attributes(attributes), m_isFile(isFile),
      m_fileSystem(std::move(fileSystem)) {}

String CFavoritesFileObject::getKey() {
    return m_key;
}

void CFavoritesFileObject::saveTo(IValueStore& section) {
    section.storeString(u"uri", m_uri->toString());
    section.storeString(u"name", m_name);
    if (m_openIconUri)
        section.storeString(u"iconuri-open", m_openIconUri->toString());
    if (m_closedIconUri)
        section.storeString(u"iconuri-closed", m_closedIconUri->toString());
    section.storeInt64(u"time", m_time);
    section.storeBool(u"file", m_isFile);
    section.storeInt64(u"size", m_size);
    section.storeInt(u"attributes", m_attributes);
}

P<CFavoritesFileObject> CFavoritesFileObject::loadFrom(IValueStore& section, const String& key) {
    const String empty(u"");
    P<IURI> uri = make<CURI>(section.loadString(u"uri", empty));
    return make<CFavoritesFileObject>(uri, uriOrNone(section.loadString(u"iconuri-open", empty)),
                                      uriOrNone(section.loadString(u"iconuri-closed", empty)),
                                      section.loadString(u"name", empty), key, section.loadInt64(u"size", 0),
                                      section.loadInt64(u"time", 0), section.loadInt(u"attributes", 0),
                                      section.loadBool(u"file", false), nullptr);
}

int32_t CFavoritesFileObject::getType() {
    return m_isFile ? 0 : 1;
}

bool CFavoritesFileObject::isFile() {
    return m_isFile;
}

bool CFavoritesFileObject::isFolder() {
    return !m_isFile;
}

bool CFavoritesFileObject::hasSubFolders() {
    return true;
}

bool CFavoritesFileObject::isFileSystemAncestor() {
    return true;
}

String CFavoritesFileObject::getName() {
    return m_name;
}

int64_t CFavoritesFileObject::getSize() {
    return m_size;
}

int64_t CFavoritesFileObject::getAccessedTimeMicros() {
    return m_time;
}

int64_t CFavoritesFileObject::getModifiedTimeMicros() {
    return m_time;
}

int64_t CFavoritesFileObject::getCreatedTimeMicros() {
    return m_time;
}

void CFavoritesFileObject::setCreatedTimeMicros(int64_t) {}

int32_t CFavoritesFileObject::getAttributes() {
    return m_attributes;
}

void CFavoritesFileObject::setAttributes(int32_t) {}

P<IURI> CFavoritesFileObject::getURI() {
    return m_uri;
}

P<IURI> CFavoritesFileObject::getIconURI(bool open) {
    const P<IURI>& stored = open ? m_openIconUri : m_closedIconUri;
    if (stored) {
        // Handles and system list indexes are only valid while the program that made
        // them runs; the target's live object knows the icon to show now.
        if (stored->isScheme(u"winsysicon") || stored->isScheme(u"winhandle")) {
            if (m_uri->isScheme(u"file") || m_uri->isScheme(u"shellid")) {
                if (P<IFileObject> target = liveTarget())
                    return target->getIconURI(open);
                return fallbackIconURI(open);
            }
        }
        return stored;
    }
    return fallbackIconURI(open);
}

P<IFileObject> CFavoritesFileObject::liveTarget() {
    if (!m_fileSystem)
        return nullptr;
    try {
        return m_fileSystem->getFileObject(*m_uri);
    } catch (const CException&) {
        return nullptr;
    }
}

P<IURI> CFavoritesFileObject::fallbackIconURI(bool open) {
    if (!m_isFile)
        return getIconFactory()->getStandardIconURI(open ? 4 : 3);
    P<IFileType> type = fileTypeOf(*m_uri);
    return type ? type->getIconURI() : nullptr;
}

String CFavoritesFileObject::getTypeName() {
    P<IFileType> type = fileTypeOf(*m_uri);
    return type ? type->getName() : String(u"");
}

} // namespace tessel
