#pragma once

#include "tessel/IKeyboardManager.h"

#include <cstdint>

namespace tessel::win32 {

// Conversions between key codes and the Windows virtual-key numbers, which stay the
// numbers that native windows report keys in.
class IWin32KeyboardManager : public virtual IKeyboardManager {
public:
    // 0 for a virtual key that names no key code.
    virtual int32_t getKeyCodeFromVirtualKey(int32_t virtualKey) = 0;
    // 0 for a key code without a virtual key.
    virtual int32_t getVirtualKey(int32_t keyCode) = 0;
};

// Asks the windowing system whether the key of a virtual-key number is down. The gui
// area's registerServices installs one; without it no key counts as down.
using KeyStateReader = bool (*)(int32_t virtualKey);
void setKeyStateReader(KeyStateReader reader);

} // namespace tessel::win32
