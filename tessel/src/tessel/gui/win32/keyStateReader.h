#pragma once

#include "tessel/win32/IWin32KeyboardManager.h"

#include <cstdint>

namespace tessel::gui::win32 {

// The wx key code of a virtual-key number, or 0 when wx has none.
int32_t wxKeyCodeOfVirtualKey(int32_t virtualKey);
// The virtual-key number of a wx key code, or 0 when it has none.
int32_t virtualKeyOfWxKeyCode(int32_t wxKey);

// Whether the key of a virtual-key number is down, asked of wx; the registration of the
// gui area installs it as the keyboard manager's key-state reader. Under Wayland only
// Shift, Control and Alt can be asked, and keys pressed outside the program's windows
// may not be seen.
bool readKeyState(int32_t virtualKey);

} // namespace tessel::gui::win32
