#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IWindowSystem.h"

namespace tessel::gui::win32 {

// The native window system of the process.
class CWindowSystem : public CObject, public virtual IWindowSystem {
public:
    // Called once, right after construction, by the window system's creator.
    void init();
};

} // namespace tessel::gui::win32
