#include "orix2/utils/CAudioDisc.h"

#include "tessel/IURI.h"

namespace orix2::utils {

CAudioDisc::CAudioDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri)
    : m_handle(handle), m_sourceUri(sourceUri ? sourceUri->clone() : nullptr) {
    ORIX_AddRef(m_handle);
}

CAudioDisc::~CAudioDisc() {
    ORIX_Release(m_handle);
}

bool CAudioDisc::isVirtual() {
    return ORIX_DiscIsVirtual(m_handle) == 1;
}

tessel::P<tessel::IURI> CAudioDisc::getSourceUri() {
    return m_sourceUri;
}

ORIX_HANDLE CAudioDisc::getHandle() {
    return m_handle;
}

int32_t CAudioDisc::getTrackCount() {
    return ORIX_DiscGetTrackCount(m_handle);
}

} // namespace orix2::utils
