#include "orix2/utils/CDataDisc.h"

#include "orix2/utils/CDataDiscFileObjectCursor.h"
#include "orixText.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IURI.h"

namespace orix2::utils {

CDataDisc::CDataDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri)
    : m_handle(handle), m_sourceUri(sourceUri ? sourceUri->clone() : nullptr) {
    ORIX_AddRef(m_handle);
}

CDataDisc::~CDataDisc() {
    ORIX_Release(m_handle);
}

bool CDataDisc::isVirtual() {
    return ORIX_DiscIsVirtual(m_handle) == 1;
}

tessel::P<tessel::IURI> CDataDisc::getSourceUri() {
    return m_sourceUri;
}

ORIX_HANDLE CDataDisc::getHandle() {
    return m_handle;
}

tessel::String CDataDisc::getTitle() {
    return fromOrixText(ORIX_DiscDataGetTitleW(m_handle));
}

tessel::P<tessel::IFileObjectCursor> CDataDisc::createCursor(const tessel::String& path) {
    return CDataDiscFileObjectCursor::create(this, path);
}

} // namespace orix2::utils
