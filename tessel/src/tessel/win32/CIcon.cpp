#include "tessel/win32/CIcon.h"

namespace tessel::win32 {

CIcon::CIcon(HICON icon, bool owned) : m_icon(icon), m_owned(owned) {}

CIcon::~CIcon() {
    if (m_owned)
        destroyIcon(m_icon);
}

void CIcon::getSize(int32_t& width, int32_t& height) {
    std::shared_ptr<const SIconImage> image = getIconImage(m_icon);
    width = image ? image->width : 0;
    height = image ? image->height : 0;
}

void CIcon::setOwned(bool owned) {
    m_owned = owned;
}

bool CIcon::isOwned() {
    return m_owned;
}

HICON CIcon::getHandle() {
    return m_icon;
}

} // namespace tessel::win32
