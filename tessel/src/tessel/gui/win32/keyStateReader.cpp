#include "tessel/gui/win32/keyStateReader.h"

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/utils.h>

namespace tessel::gui::win32 {

namespace {

struct KeyPair {
    int32_t virtualKey;
    int32_t wxKey;
};

constexpr KeyPair kNamedKeys[] = {
    {8, WXK_BACK},
    {9, WXK_TAB},
    {13, WXK_RETURN},
    {16, WXK_SHIFT},
    {17, WXK_CONTROL},
    {18, WXK_ALT},
    {19, WXK_PAUSE},
    {27, WXK_ESCAPE},
    {32, WXK_SPACE},
    {33, WXK_PAGEUP},
    {34, WXK_PAGEDOWN},
    {35, WXK_END},
    {36, WXK_HOME},
    {37, WXK_LEFT},
    {38, WXK_UP},
    {39, WXK_RIGHT},
    {40, WXK_DOWN},
    {45, WXK_INSERT},
    {46, WXK_DELETE},
    {93, WXK_WINDOWS_MENU},
    {107, WXK_NUMPAD_ADD},
    {109, WXK_NUMPAD_SUBTRACT},
    {166, WXK_BROWSER_BACK},
    {167, WXK_BROWSER_FORWARD},
    {168, WXK_BROWSER_REFRESH},
    {169, WXK_BROWSER_STOP},
    {170, WXK_BROWSER_SEARCH},
    {171, WXK_BROWSER_FAVORITES},
    {172, WXK_BROWSER_HOME},
    {173, WXK_VOLUME_MUTE},
    {174, WXK_VOLUME_DOWN},
    {175, WXK_VOLUME_UP},
    {176, WXK_MEDIA_NEXT_TRACK},
    {177, WXK_MEDIA_PREV_TRACK},
    {178, WXK_MEDIA_STOP},
    {179, WXK_MEDIA_PLAY_PAUSE},
    {180, WXK_LAUNCH_MAIL},
    {182, WXK_LAUNCH_APP1},
    {183, WXK_LAUNCH_APP2},
    // The plus and minus keys of the main keyboard.
    {187, '+'},
    {189, '-'},
};

constexpr int32_t kVirtualF1 = 112;
constexpr int32_t kFunctionKeyCount = 24;

} // namespace

int32_t wxKeyCodeOfVirtualKey(int32_t virtualKey) {
    // Digits and upper-case letters are their own codes in both worlds.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    if (virtualKey >= kVirtualF1 && virtualKey < kVirtualF1 + kFunctionKeyCount)
        return WXK_F1 + (virtualKey - kVirtualF1);
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.wxKey;
    }
    return 0;
}

int32_t virtualKeyOfWxKeyCode(int32_t wxKey) {
    if ((wxKey >= '0' && wxKey <= '9') || (wxKey >= 'A' && wxKey <= 'Z'))
        return wxKey;
    if (wxKey >= 'a' && wxKey <= 'z')
        return wxKey - 'a' + 'A';
    if (wxKey >= WXK_F1 && wxKey < WXK_F1 + kFunctionKeyCount)
        return kVirtualF1 + (wxKey - WXK_F1);
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.wxKey == wxKey)
            return pair.virtualKey;
    }
    return 0;
}

bool readKeyState(int32_t virtualKey) {
    const int32_t key = wxKeyCodeOfVirtualKey(virtualKey);
    // wx can only answer inside a running GUI application.
    if (key == 0 || !wxTheApp)
        return false;
    // Under Wayland wx knows only the modifiers and fails an assertion for other keys.
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type == wxDisplayNone)
        return false;
    if (display.type == wxDisplayWayland && key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_ALT)
        return false;
    return wxGetKeyState(wxKeyCode(key));
}

} // namespace tessel::gui::win32
