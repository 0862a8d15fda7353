#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"
#include "tessel/TSimpleHashTable.h"
#include "tessel/win32/IWin32KeyboardManager.h"

namespace tessel::win32 {

// The key table, filled once by the constructor and only read afterwards, so any thread
// may use it without a lock.
class CKeyboardManager : public CObject, public virtual IWin32KeyboardManager {
public:
    CKeyboardManager();
    CKeyboardManager(const CKeyboardManager&) = delete;
    CKeyboardManager& operator=(const CKeyboardManager&) = delete;

    bool isKeyDown(int32_t keyCode) override;
    bool isKeyStateSupported() override;
    bool isKeyDownNow(int32_t keyCode) override;
    String getKeyName(int32_t keyCode) override;
    int32_t getKeyCode(const String& name) override;
    int32_t getKeyCodeFromVirtualKey(int32_t virtualKey) override;
    int32_t getVirtualKey(int32_t keyCode) override;

private:
    void addKey(int32_t keyCode, int32_t virtualKey, const String& name);
    bool askKeyState(int32_t keyCode);

    TSimpleHashTable<int32_t, int32_t> m_keyCodeByVirtualKey;
    TSimpleHashTable<int32_t, int32_t> m_virtualKeyByKeyCode;
    TSimpleHashTable<String, int32_t> m_keyCodeByFoldedName;
    TSimpleHashTable<int32_t, String> m_nameByKeyCode;
};

} // namespace tessel::win32
