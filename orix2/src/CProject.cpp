#include "orix2/utils/CProject.h"

#include "orix2/utils/wrapDisc.h"
#include "orixText.h"
#include "tessel/IPathes.h"
#include "tessel/IURI.h"

namespace orix2::utils {

CProject::CProject(ORIX_HANDLE handle) : m_handle(handle) {
    ORIX_AddRef(m_handle);
}

CProject::~CProject() {
    ORIX_Release(m_handle);
}

bool CProject::setSourceImageFile(const tessel::IURI& uri) {
    m_sourceUri = uri.clone();
    const tessel::String path = tessel::getPathes()->toNativePath(uri, false);
    return ORIX_ProjectSetSourceDiscImageFileW(m_handle, COrixText(path).get()) == 1;
}

tessel::P<IDisc> CProject::getVirtualDisc() {
    ORIX_HANDLE disc = ORIX_ProjectGetVirtualDisc(m_handle);
    if (!disc)
        return nullptr;
    tessel::P<IDisc> wrapper;
    try {
        wrapper = wrapDisc(disc, m_sourceUri.get());
    } catch (...) {
        ORIX_Release(disc);
        throw;
    }
    ORIX_Release(disc);
    return wrapper;
}

ORIX_HANDLE CProject::getHandle() {
    return m_handle;
}

} // namespace orix2::utils
