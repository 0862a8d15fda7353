#include "tessel/gui/win32/CWindowSystem.h"

namespace tessel::gui::win32 {

void CWindowSystem::init() {
    // The factories of the core controls are registered here once the controls exist.
}

} // namespace tessel::gui::win32
