#include "tessel/CThumbnail.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"

namespace tessel {

CThumbnail::CThumbnail(const IURI* uri, int32_t width, int32_t height, const CMimeType& mimeType)
    : m_width(width), m_height(height), m_mimeType(mimeType) {
    if (!uri)
        throw CInvalidArgError(u"no URI", u"CThumbnail::CThumbnail", nullptr, &typeid(CThumbnail));
    m_uri = uri->clone();
}

CThumbnail::~CThumbnail() = default;

P<IURI> CThumbnail::getURI() {
    return m_uri->clone();
}

std::pair<int32_t, int32_t> CThumbnail::getSize() {
    return {m_width, m_height};
}

CMimeType CThumbnail::getMimeType() {
    return CMimeType(m_mimeType);
}

} // namespace tessel
