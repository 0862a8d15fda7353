#include "tessel/win32/CKeyboardManager.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <atomic>
#include <string>

namespace tessel::win32 {

namespace {

struct KeyRow {
    int32_t keyCode;
    int32_t virtualKey;
    const char16_t* name;
};

constexpr KeyRow kKeys[] = {
    {8, 8, u"Backspace"},
    {9, 9, u"Tab"},
    {27, 27, u"Escape"},
    {32, 32, u"Space"},
    {-1, 13, u"Enter"},
    {-2, 17, u"Control"},
    {-3, 16, u"Shift"},
    {-4, 18, u"Alt"},
    {-5, 19, u"Pause"},
    {-6, 34, u"PageDown"},
    {-7, 33, u"PageUp"},
    {-8, 35, u"End"},
    {-9, 36, u"Home"},
    {-10, 37, u"LeftArrow"},
    {-11, 39, u"RightArrow"},
    {-12, 38, u"UpArrow"},
    {-13, 40, u"DownArrow"},
    {-14, 45, u"Insert"},
    {-15, 46, u"Delete"},
    {-18, 187, u"Add"},
    {-19, 189, u"Subtract"},
    {-20, 107, u"NumpadAdd"},
    {-21, 109, u"NumpadSubtract"},
    {-16, 93, u"Applications"},
    {-17, 95, u"Sleep"},
    {-60, 166, u"BrowserBack"},
    {-61, 167, u"BrowserForward"},
    {-62, 168, u"BrowserRefresh"},
    {-63, 169, u"BrowserStop"},
    {-64, 170, u"BrowserSearch"},
    {-65, 171, u"Favorites"},
    {-66, 172, u"BrowserHome"},
    {-67, 173, u"VolumeMute"},
    {-68, 174, u"VolumeDown"},
    {-69, 175, u"VolumeUp"},
    {-70, 176, u"MediaNext"},
    {-71, 177, u"MediaPrev"},
    {-72, 178, u"MediaStop"},
    {-73, 179, u"MediaPlayPause"},
    {-74, 180, u"Mail"},
    {-75, 181, u"MediaSelect"},
    {-76, 182, u"LaunchApp1"},
    {-77, 183, u"LaunchApp2"},
};

constexpr int32_t kFirstFunctionKeyCode = -31;
constexpr int32_t kFirstFunctionVirtualKey = 112; // VK_F1
constexpr int32_t kFunctionKeyCount = 24;

std::atomic<KeyStateReader> s_keyStateReader{nullptr};

bool isCharacter(int32_t code) {
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

} // namespace

void setKeyStateReader(KeyStateReader reader) {
    s_keyStateReader.store(reader);
}

CKeyboardManager::CKeyboardManager() {
    for (const KeyRow& row : kKeys)
        addKey(row.keyCode, row.virtualKey, String(row.name));
    for (int32_t i = 0; i < kFunctionKeyCount; ++i) {
        const std::string number = std::to_string(i + 1);
        const std::u16string name = u"F" + std::u16string(number.begin(), number.end());
        addKey(kFirstFunctionKeyCode - i, kFirstFunctionVirtualKey + i, fromWChar(name.c_str(), int32_t(name.size())));
    }
    // Digits and letters have no names; a letter's virtual key is its upper-case code.
    for (int32_t c = '0'; c <= '9'; ++c) {
        m_virtualKeyByKeyCode.put(c, c);
        m_keyCodeByVirtualKey.put(c, c);
    }
    for (int32_t c = 'a'; c <= 'z'; ++c) {
        m_virtualKeyByKeyCode.put(c, c - 32);
        m_keyCodeByVirtualKey.put(c - 32, c);
    }
}

void CKeyboardManager::addKey(int32_t keyCode, int32_t virtualKey, const String& name) {
    m_virtualKeyByKeyCode.put(keyCode, virtualKey);
    m_keyCodeByVirtualKey.put(virtualKey, keyCode);
    m_nameByKeyCode.put(keyCode, name);
    m_keyCodeByFoldedName.put(name.foldCase(), keyCode);
}

bool CKeyboardManager::askKeyState(int32_t keyCode) {
    auto* entry = m_virtualKeyByKeyCode.find(keyCode);
    if (!entry)
        return false;
    KeyStateReader reader = s_keyStateReader.load();
    return reader && reader(entry->value);
}

// The windowing system tells only the present state, which stands for both questions.
bool CKeyboardManager::isKeyDown(int32_t keyCode) {
    return askKeyState(keyCode);
}

bool CKeyboardManager::isKeyStateSupported() {
    return true;
}

bool CKeyboardManager::isKeyDownNow(int32_t keyCode) {
    return askKeyState(keyCode);
}

String CKeyboardManager::getKeyName(int32_t keyCode) {
    if (keyCode == 0)
        return String(u"");
    if (auto* entry = m_nameByKeyCode.find(keyCode))
        return entry->value;
    if (isCharacter(keyCode)) {
        const char32_t character = char32_t(keyCode);
        return fromUTF32(&character, 1);
    }
    return String(u"");
}

int32_t CKeyboardManager::getKeyCode(const String& name) {
    if (name->isNull())
        return 0;
    if (auto* entry = m_keyCodeByFoldedName.find(name.foldCase()))
        return entry->value;
    if (name->getLength() == 1)
        return int32_t(name->charAt(0));
    return 0;
}

int32_t CKeyboardManager::getKeyCodeFromVirtualKey(int32_t virtualKey) {
    auto* entry = m_keyCodeByVirtualKey.find(virtualKey);
    return entry ? entry->value : 0;
}

int32_t CKeyboardManager::getVirtualKey(int32_t keyCode) {
    auto* entry = m_virtualKeyByKeyCode.find(keyCode);
    return entry ? entry->value : 0;
}

} // namespace tessel::win32
