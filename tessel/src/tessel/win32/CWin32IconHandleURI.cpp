#include "tessel/win32/CWin32IconHandleURI.h"

#include "tessel/stringConv.h"

namespace tessel::win32 {

CWin32IconHandleURI::CWin32IconHandleURI(HICON icon)
    : CURI(String(u"winHandle"), String(u"/").append(int64ToString(icon)), String(), String(), String(), String(),
           String()),
      m_icon(icon) {}

CWin32IconHandleURI::~CWin32IconHandleURI() {
    if (m_owned)
        destroyIcon(m_icon);
}

void CWin32IconHandleURI::releaseOwnership() {
    m_owned = false;
}

P<IURI> makeIconHandleURI(HICON icon) {
    return make<CWin32IconHandleURI>(icon);
}

} // namespace tessel::win32
