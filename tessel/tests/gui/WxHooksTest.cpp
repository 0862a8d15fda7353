#include "tessel/IString.h"
#include "tessel/gui/services.h"
#include "tessel/gui/win32/CWxDisplayProvider.h"
#include "tessel/gui/win32/keyStateReader.h"
#include "tessel/win32/displayProvider.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <vector>

using namespace tessel;
using namespace tessel::gui::win32;

namespace {

struct KeyCase {
    int32_t virtualKey;
    int32_t wxKey;
};

TEST(KeyStateReaderTest, VirtualKeysMapToWxKeys) {
    const std::vector<KeyCase> cases = {
        {8, WXK_BACK},         {13, WXK_RETURN},       {16, WXK_SHIFT},         {17, WXK_CONTROL},
        {18, WXK_ALT},         {27, WXK_ESCAPE},       {32, WXK_SPACE},         {33, WXK_PAGEUP},
        {34, WXK_PAGEDOWN},    {37, WXK_LEFT},         {40, WXK_DOWN},          {46, WXK_DELETE},
        {48, '0'},             {57, '9'},              {65, 'A'},               {90, 'Z'},
        {93, WXK_WINDOWS_MENU}, {107, WXK_NUMPAD_ADD}, {109, WXK_NUMPAD_SUBTRACT}, {112, WXK_F1},
        {135, WXK_F24},        {166, WXK_BROWSER_BACK}, {179, WXK_MEDIA_PLAY_PAUSE}, {182, WXK_LAUNCH_APP1},
        {183, WXK_LAUNCH_APP2}, {187, '+'},            {189, '-'},
        // No wx key: the sleep and left Windows keys, lower-case letters, nothing.
        {95, 0},               {91, 0},                {97, 0},                 {0, 0},
        {136, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(wxKeyCodeOfVirtualKey(c.virtualKey), c.wxKey) << c.virtualKey;
}

TEST(KeyStateReaderTest, WithoutWxApplicationNothingIsDownOrShown) {
    EXPECT_FALSE(readKeyState(17));
    P<CWxDisplayProvider> provider = make<CWxDisplayProvider>();
    std::vector<tessel::win32::SMonitorRecord> monitors;
    EXPECT_TRUE(provider->readMonitors(monitors));
    EXPECT_TRUE(monitors.empty());
    int32_t x, y, width, height;
    EXPECT_FALSE(provider->readWorkArea(x, y, width, height));
    provider->showMessage(u"text", u"caption", nullptr);
}

TEST(KeyStateReaderTest, RegistrationInstallsTheWxDisplays) {
    tessel::win32::setDisplayProvider(nullptr);
    gui::registerServices();
    EXPECT_NE(dynamic_cast<CWxDisplayProvider*>(tessel::win32::getDisplayProvider().get()), nullptr);
}

} // namespace
