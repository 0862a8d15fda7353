#include "orix2/utils/CDataDiscFileObjectCursor.h"

#include "orix2/utils/CDataDiscFileSystem.h"
#include "orixText.h"
#include "tessel/CURI.h"
#include "tessel/IFileTypesManager.h"
#include "tessel/IIconFactory.h"

#include <string>

namespace orix2::utils {

namespace {

// Releases the reference a create call of the library gave, once the wrapper holds its own.
struct SCreationReference {
    ORIX_HANDLE handle;
    ~SCreationReference() {
        if (handle)
            ORIX_Release(handle);
    }
};

std::u16string wideOf(const tessel::String& text) {
    return std::u16string(COrixText(text).get());
}

tessel::String nameOf(const tessel::P<tessel::IFileType>& type) {
    return type ? type->getName() : tessel::String(u"");
}

} // namespace

CDataDiscFileObjectCursor::CDataDiscFileObjectCursor(ORIX_HANDLE handle, IDataDisc* disc)
    : m_handle(handle), m_disc(disc) {
    if (m_handle)
        ORIX_AddRef(m_handle);
}

CDataDiscFileObjectCursor::~CDataDiscFileObjectCursor() {
    if (m_handle)
        ORIX_Release(m_handle);
}

tessel::String CDataDiscFileObjectCursor::libraryPath(const tessel::String& path) {
    std::u16string text = wideOf(path);
    if (!text.empty() && text[0] == u'/')
        text.erase(0, 1);
    if (text.empty() || text.back() != u'/')
        text.push_back(u'/');
    return tessel::fromWChar(text.c_str(), int32_t(text.size()));
}

tessel::P<CDataDiscFileObjectCursor> CDataDiscFileObjectCursor::create(IDataDisc* disc, const tessel::String& path) {
    if (!disc)
        return nullptr;
    SCreationReference cursor{ORIX_DiscDataCreateCursorW(disc->getHandle(), COrixText(libraryPath(path)).get())};
    if (!cursor.handle)
        return nullptr;
    return tessel::make<CDataDiscFileObjectCursor>(cursor.handle, disc);
}

bool CDataDiscFileObjectCursor::next() {
    return m_handle && ORIX_DataCursorNext(m_handle) == 1;
}

tessel::P<CDataDiscFileObjectCursor> CDataDiscFileObjectCursor::createSubCursor() {
    SCreationReference cursor{m_handle ? ORIX_DataCursorCreateSubCursor(m_handle) : nullptr};
    if (!cursor.handle)
        return nullptr;
    return tessel::make<CDataDiscFileObjectCursor>(cursor.handle, m_disc.get());
}

tessel::P<tessel::IFileObjectCursor> CDataDiscFileObjectCursor::getChildren() {
    return createSubCursor();
}

tessel::String CDataDiscFileObjectCursor::discPath() {
    return fromOrixText(m_handle ? ORIX_DataCursorGetDiscPathW(m_handle) : nullptr);
}

int32_t CDataDiscFileObjectCursor::getType() {
    return isFolder() ? 1 : 0;
}

bool CDataDiscFileObjectCursor::isFile() {
    const tessel::String path = getURI()->getPath();
    return !path->endsWith(u"/");
}

bool CDataDiscFileObjectCursor::isFolder() {
    return !isFile();
}

bool CDataDiscFileObjectCursor::hasSubFolders() {
    return true;
}

bool CDataDiscFileObjectCursor::isFileSystemAncestor() {
    return true;
}

tessel::String CDataDiscFileObjectCursor::getName() {
    if (discPath()->isEmpty())
        return m_disc ? m_disc->getTitle() : tessel::String(u"");
    return fromOrixText(ORIX_DataCursorGetNameW(m_handle));
}

int64_t CDataDiscFileObjectCursor::getSize() {
    return m_handle ? ORIX_DataCursorGetSize(m_handle) : 0;
}

// The library counts 10-ns steps; the base library microseconds.
int64_t CDataDiscFileObjectCursor::getAccessedTimeMicros() {
    return m_handle ? ORIX_DataCursorGetLastAccessedTime(m_handle) / 100 : 0;
}

int64_t CDataDiscFileObjectCursor::getModifiedTimeMicros() {
    return m_handle ? ORIX_DataCursorGetLastModifiedTime(m_handle) / 100 : 0;
}

int64_t CDataDiscFileObjectCursor::getCreatedTimeMicros() {
    return m_handle ? ORIX_DataCursorGetCreatedTime(m_handle) / 100 : 0;
}

void CDataDiscFileObjectCursor::setCreatedTimeMicros(int64_t) {}

int32_t CDataDiscFileObjectCursor::getAttributes() {
    return tessel::eFileReadOnly;
}

void CDataDiscFileObjectCursor::setAttributes(int32_t) {}

tessel::P<tessel::IURI> CDataDiscFileObjectCursor::getURI() {
    std::u16string path = wideOf(discPath());
    if (path.empty() || path[0] != u'/')
        path.insert(path.begin(), u'/');
    return tessel::make<tessel::CURI>(tessel::String(kDataDiscScheme), tessel::fromWChar(path.c_str(), int32_t(path.size())),
                                      tessel::String(), tessel::String(), tessel::String(), tessel::String(),
                                      tessel::String());
}

tessel::P<tessel::IURI> CDataDiscFileObjectCursor::getIconURI(bool) {
    const bool isVirtualDisc = m_disc && m_disc->isVirtual();
    const bool root = discPath()->isEmpty();
    tessel::P<tessel::IURI> uri = getURI();
    tessel::P<tessel::IURI> source = m_disc ? m_disc->getSourceUri() : nullptr;
    if (!isVirtualDisc) {
        if (root)
            return tessel::getIconFactory()->getStandardIconURI(10);
        tessel::P<tessel::IURI> target = uri->clone();
        if (source)
            target->resolve(*source);
        tessel::P<tessel::IFileType> type = tessel::getFileTypesManager()->getFileTypeOf(*target);
        return type ? type->getIconURI() : nullptr;
    }
    if (root && source) {
        if (tessel::P<tessel::IFileType> type = tessel::getFileTypesManager()->getFileTypeOf(*source))
            return type->getIconURI();
    }
    if (isFolder())
        return tessel::getIconFactory()->getStandardIconURI(4);
    if (uri->isScheme(kDataDiscScheme)) {
        tessel::P<tessel::IFileType> type = tessel::getFileTypesManager()->getFileType(uri->getExtension());
        return type ? type->getIconURI() : nullptr;
    }
    return nullptr;
}

tessel::String CDataDiscFileObjectCursor::getTypeName() {
    tessel::P<tessel::IURI> uri = getURI();
    if (m_disc && m_disc->isVirtual()) {
        if (isFolder())
            return nameOf(tessel::getFileTypesManager()->getFileType(u"Directory"));
        return nameOf(tessel::getFileTypesManager()->getFileType(uri->getExtension()));
    }
    if (discPath()->isEmpty())
        return tessel::String(u"");
    tessel::P<tessel::IURI> target = uri->clone();
    if (tessel::P<tessel::IURI> source = m_disc ? m_disc->getSourceUri() : nullptr)
        target->resolve(*source);
    return nameOf(tessel::getFileTypesManager()->getFileTypeOf(*target));
}

tessel::P<tessel::IURI> CDataDiscFileObjectCursor::getSourceUri() {
    const tessel::String text = fromOrixText(m_handle ? ORIX_DataCursorGetFileSourceURIW(m_handle) : nullptr);
    if (text->isEmpty())
        return nullptr;
    return tessel::make<tessel::CURI>(text);
}

} // namespace orix2::utils
