#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Keyboard state and key names. Key codes are the library's own: printable keys use
// their character (letters in lower case), Backspace, Tab, Escape and Space their control
// codes, every other named key a negative number (F1 to F24 are -31 to -54); 0 is no key.
class IKeyboardManager : public virtual IBase {
public:
    // Whether the key was down when the calling thread's current event was made.
    virtual bool isKeyDown(int32_t keyCode) = 0;
    virtual bool isKeyStateSupported() = 0;
    // Whether the key is down at the moment of the call.
    virtual bool isKeyDownNow(int32_t keyCode) = 0;
    // The key's name ("PageDown"), the character of any other positive code, else empty.
    virtual String getKeyName(int32_t keyCode) = 0;
    // A key name in any case, or a single character as written; 0 for anything else.
    virtual int32_t getKeyCode(const String& name) = 0;
};

P<IKeyboardManager>& getKeyboardManager();

} // namespace tessel
