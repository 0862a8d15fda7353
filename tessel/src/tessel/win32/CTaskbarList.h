#pragma once

#include "tessel/CObject.h"

#include <cstdint>

namespace tessel::win32 {

// Progress of a long operation on a window's taskbar button. Linux desktops have no
// common taskbar progress, so this is the case of a system without one: it does nothing.
class CTaskbarList : public CObject {
public:
    explicit CTaskbarList(void* window);

    void setProgressValue(uint64_t completed, uint64_t total);

private:
    void* m_window;
};

} // namespace tessel::win32
