#include "tessel/imaging/win32/CWpdFileObject.h"

#include "tessel/CException.h"
#include "tessel/IIconFactory.h"
#include "tessel/IURI.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/win32/util.h"

namespace tessel::imaging::win32 {

namespace {

constexpr const char16_t* kUnit = u"tessel/src/tessel/imaging/win32/CWpdFileObject";

std::u16string extensionOf(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

} // namespace

CWpdFileObject::CWpdFileObject(IWpdConnection* content, const std::u16string& deviceId,
                               const std::u16string& objectId, const std::u16string& parentPath, IImaging* imaging)
    : m_content(content), m_objectId(objectId), m_deviceId(deviceId), m_imaging(imaging) {
    SWpdObjectValues values;
    checkHResult(__LINE__, kUnit, content->getValues(objectId, values), u"Could not get values of file object");
    m_folder = values.folder;
    // The name the device shows, with the extension of the stored file name when the
    // shown name has none.
    std::u16string baseName = values.name.value_or(std::u16string());
    std::u16string extension = extensionOf(baseName);
    if ((baseName.empty() || extension.empty()) && values.originalFileName) {
        const std::u16string& stored = *values.originalFileName;
        if (baseName.empty())
            baseName = stored;
        extension = extensionOf(stored);
        if (!extension.empty()) {
            const size_t dot = baseName.rfind(u'.');
            if (dot != std::u16string::npos)
                baseName.erase(dot);
        }
    }
    m_fullName = (!extension.empty() && extensionOf(baseName) != extension) ? baseName + extension : baseName;
    m_size = values.size ? int64_t(*values.size) : -1;

    std::u16string path = parentPath;
    if (path.empty() || path.back() != u'/')
        path += u'/';
    path += objectId;
    if (m_folder)
        path += u'/';
    m_uri = makeWpdUri(path, deviceId);
    if (m_imaging)
        m_nameUri = m_imaging->toNameUri(*m_uri, true);
}

String CWpdFileObject::getName() { return fromU16(m_fullName); }

void CWpdFileObject::setCreatedTimeMicros(int64_t) {
    throw CError(String(u"CWpdFileObject::setCreatedTimeMicros not available"));
}

void CWpdFileObject::setAttributes(int32_t) { throw CError(String(u"CWpdFileObject::setAttributes not available")); }

P<IURI> CWpdFileObject::getURI() {
    if (m_imaging && m_imaging->getUseNameUris() && m_nameUri)
        return m_nameUri;
    return m_uri;
}

P<IURI> CWpdFileObject::getIconURI(bool open) {
    return getIconFactory()->getStandardIconURI(m_folder ? (open ? 4 : 3) : 1);
}

CWpdRootFileObject::CWpdRootFileObject(CWpdImagingDevice* device) : m_device(device) {}

P<IURI> CWpdRootFileObject::getIconURI(bool) { return getIconFactory()->getStandardIconURI(6); }

CWpdFileObjectCursor::CWpdFileObjectCursor(IWpdConnection* content, const std::u16string& folderPath)
    : m_content(content), m_folderPath(folderPath) {}

bool CWpdFileObjectCursor::next() {
    if (m_pending.empty()) {
        m_current = nullptr;
        return false;
    }
    m_current = m_pending.front();
    m_pending.pop_front();
    return true;
}

CWpdFileObject& CWpdFileObjectCursor::current() {
    if (!m_current)
        throw CInvalidObjectStateError(String(u"the cursor stands on no object"), this);
    return *m_current;
}

P<IFileObjectCursor> CWpdFileObjectCursor::getChildren() {
    if (!m_current || !m_current->isFolder())
        return nullptr;
    P<IURI> uri = m_current->getURI();
    const std::u16string folderPath = getDecodedPath(*uri);
    P<CWpdFileObjectCursor> children = make<CWpdFileObjectCursor>(m_content.get(), folderPath);
    std::vector<std::u16string> ids;
    checkHResult(__LINE__, kUnit, m_content->enumObjects(m_current->getObjectId(), ids),
                 u"could not create device content enum");
    for (const std::u16string& id : ids)
        children->append(
            make<CWpdFileObject>(m_content.get(), getDeviceId(*uri), id, folderPath, m_current->getImaging()).get());
    return children;
}

} // namespace tessel::imaging::win32
