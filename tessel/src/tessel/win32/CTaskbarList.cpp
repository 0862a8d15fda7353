#include "tessel/win32/CTaskbarList.h"

namespace tessel::win32 {

CTaskbarList::CTaskbarList(void* window) : m_window(window) {}

void CTaskbarList::setProgressValue(uint64_t completed, uint64_t total) {
    (void)completed;
    (void)total;
}

} // namespace tessel::win32
