#include "tessel/IKeyboardManager.h"
#include "tessel/IString.h"
#include "tessel/gui/services.h"
#include "tessel/gui/win32/CWxDisplayProvider.h"
#include "tessel/win32/CKeyboardManager.h"
#include "tessel/win32/CSystemInformation.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <string>

// Monitors, the resolution message box and key states through wx, checked against the
// X server's own tools.

using namespace tessel;
using tessel::gui::win32::CWxDisplayProvider;
using tessel::win32::CSystemInformation;

namespace {

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// The numbers of the first line holding the label, as sscanf reads them after it with
// the format; -1 each when there is no such line.
std::pair<int, int> numbersAfter(const std::string& text, const std::string& label, const char* format) {
    int first = -1, second = -1;
    const size_t at = text.find(label);
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at + label.size(), format, &first, &second);
    return {first, second};
}

TEST(WxDisplayTest, MonitorsAgreeWithXdpyinfoAndXrandr) {
    const std::string xdpyinfo = run("xdpyinfo 2>/dev/null");
    const std::string xrandr = run("xrandr --listmonitors 2>/dev/null");
    if (xdpyinfo.empty() || xrandr.empty())
        GTEST_SKIP() << "xdpyinfo or xrandr is missing";
    P<CSystemInformation> info = make<CSystemInformation>(make<CWxDisplayProvider>());
    ASSERT_EQ(info->getMonitorCount(), numbersAfter(xrandr, "Monitors:", " %d").first);
    ASSERT_EQ(info->getMonitorCount(), 1);
    int32_t x, y, width, height;
    info->getMonitorRect(0, x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const std::pair<int, int> dimensions = numbersAfter(xdpyinfo, "dimensions:", " %dx%d");
    EXPECT_EQ(width, dimensions.first);
    EXPECT_EQ(height, dimensions.second);
    EXPECT_EQ(info->getMonitorColorDepth(0), numbersAfter(xdpyinfo, "depth of root window:", " %d").first);
    // A monitor's resolution is its own, from its size in millimetres as RandR reports it
    // ("+screen 1024/271x768/203+0+0"), not the X screen's (xdpyinfo's "resolution").
    const size_t slash = xrandr.find('/');
    ASSERT_NE(slash, std::string::npos) << xrandr;
    const size_t start = xrandr.rfind(' ', slash) + 1;
    int pixels = 0, millimetres = 0;
    ASSERT_EQ(std::sscanf(xrandr.c_str() + start, "%d/%d", &pixels, &millimetres), 2) << xrandr;
    ASSERT_GT(millimetres, 0);
    EXPECT_NEAR(info->getMonitorDpi(0), pixels * 25.4 / millimetres, 1.0);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), info->getMonitorDpi(0));
    EXPECT_EQ(info->getPrimaryMonitor(), 0);
    EXPECT_EQ(info->getMonitorAt(width - 1, height - 1, false), 0);
    EXPECT_EQ(info->getMonitorAt(width, 0, false), -1);
    // Without panels the work area is the whole screen; it never leaves it.
    int32_t areaX, areaY, areaWidth, areaHeight;
    info->getWorkArea(areaX, areaY, areaWidth, areaHeight);
    EXPECT_GE(areaX, 0);
    EXPECT_GE(areaY, 0);
    EXPECT_GT(areaWidth, 0);
    EXPECT_GT(areaHeight, 0);
    EXPECT_LE(areaX + areaWidth, width);
    EXPECT_LE(areaY + areaHeight, height);
}

// Answers every modal dialog at once and remembers what the message box said.
class MessageBoxCatcher : public wxModalDialogHook {
public:
    MessageBoxCatcher() { Register(); }
    ~MessageBoxCatcher() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            message = box->GetMessage().utf8_string();
            caption = box->GetTitle().utf8_string();
            information = (box->GetMessageDialogStyle() & wxICON_INFORMATION) != 0;
        }
        ++shown;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    int shown = 0;
    bool information = false;
    std::string message;
    std::string caption;
};

TEST(WxDisplayTest, TooSmallScreenShowsTheMessageBox) {
    gui::registerServices();
    P<CSystemInformation> info = make<CSystemInformation>();
    ASSERT_EQ(info->getMonitorCount(), 1);
    MessageBoxCatcher catcher;
    EXPECT_TRUE(info->checkScreenResolution(640, 480, u"App", true, nullptr));
    EXPECT_EQ(catcher.shown, 0);
    EXPECT_FALSE(info->checkScreenResolution(-1, 20000, u"App", true, nullptr));
    ASSERT_EQ(catcher.shown, 1);
    EXPECT_TRUE(catcher.information);
    EXPECT_EQ(catcher.caption, "Screen resolution not supported");
    const int dpi = info->getMonitorDpi(0);
    EXPECT_EQ(catcher.message, "App was designed for a minimum vertical screen resolution of " +
                                   std::to_string(int64_t(dpi * (20000 / 96.0))) + " pixels at " +
                                   std::to_string(dpi) +
                                   " DPI. Please increase the resolution to avoid graphical problems.");
}

// Presses and lets go of real keys through the X server's test extension.
TEST(WxDisplayTest, KeyStatesFollowTheKeyboard) {
    gui::registerServices();
    P<win32::CKeyboardManager> keyboard = make<win32::CKeyboardManager>();
    wxUIActionSimulator simulator;
    auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            wxMilliSleep(5);
            wxTheApp->Yield(true);
        }
    };
    EXPECT_FALSE(keyboard->isKeyDownNow(-3));
    ASSERT_TRUE(simulator.KeyDown(WXK_SHIFT));
    settle();
    EXPECT_TRUE(keyboard->isKeyDownNow(-3));
    EXPECT_TRUE(keyboard->isKeyDown(-3));
    EXPECT_FALSE(keyboard->isKeyDown(-2));
    ASSERT_TRUE(simulator.KeyUp(WXK_SHIFT));
    settle();
    EXPECT_FALSE(keyboard->isKeyDownNow(-3));

    ASSERT_TRUE(simulator.KeyDown('A'));
    settle();
    EXPECT_TRUE(keyboard->isKeyDownNow('a'));
    ASSERT_TRUE(simulator.KeyUp('A'));
    settle();
    EXPECT_FALSE(keyboard->isKeyDownNow('a'));
}

} // namespace
