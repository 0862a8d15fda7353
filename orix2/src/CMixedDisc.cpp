#include "orix2/utils/CMixedDisc.h"

#include "orix2/utils/wrapDisc.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IURI.h"

namespace orix2::utils {

CMixedDisc::CMixedDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri)
    : m_handle(handle), m_sourceUri(sourceUri ? sourceUri->clone() : nullptr),
      m_dataDisc(tessel::make<CDataDisc>(handle, sourceUri)), m_audioDisc(tessel::make<CAudioDisc>(handle, sourceUri)) {
    ORIX_AddRef(m_handle);
}

CMixedDisc::~CMixedDisc() {
    ORIX_Release(m_handle);
}

bool CMixedDisc::isVirtual() {
    return ORIX_DiscIsVirtual(m_handle) == 1;
}

tessel::P<tessel::IURI> CMixedDisc::getSourceUri() {
    return m_sourceUri;
}

ORIX_HANDLE CMixedDisc::getHandle() {
    return m_handle;
}

tessel::String CMixedDisc::getTitle() {
    return m_dataDisc->getTitle();
}

tessel::P<tessel::IFileObjectCursor> CMixedDisc::createCursor(const tessel::String& path) {
    return m_dataDisc->createCursor(path);
}

int32_t CMixedDisc::getTrackCount() {
    return m_audioDisc->getTrackCount();
}

tessel::P<IDisc> wrapDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri) {
    const bool audio = ORIX_DiscHasAudioComponent(handle) == 1;
    const bool data = ORIX_DiscHasDataComponent(handle) == 1;
    if (audio && data)
        return tessel::make<CMixedDisc>(handle, sourceUri);
    if (audio)
        return tessel::make<CAudioDisc>(handle, sourceUri);
    if (data)
        return tessel::make<CDataDisc>(handle, sourceUri);
    return nullptr;
}

} // namespace orix2::utils
