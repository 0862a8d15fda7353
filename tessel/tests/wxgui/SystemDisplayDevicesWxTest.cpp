#include "tessel/IArray.h"
#include "tessel/IDisplayInformation.h"
#include "tessel/IDisplaySetting.h"
#include "tessel/gui/services.h"
#include "tessel/win32/CSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The system service's display list through the hook the gui area installs, checked
// against the X server's own report.

using namespace tessel;

namespace {

TEST(SystemDisplayDevicesWxTest, TheServiceListsTheDisplaysOfTheGuiArea) {
    std::string xdpyinfo;
    if (FILE* pipe = popen("xdpyinfo 2>/dev/null", "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            xdpyinfo += buffer;
        pclose(pipe);
    }
    int width = -1, height = -1, depth = -1;
    const size_t dimensions = xdpyinfo.find("dimensions:");
    const size_t root = xdpyinfo.find("depth of root window:");
    if (dimensions == std::string::npos || root == std::string::npos)
        GTEST_SKIP() << "xdpyinfo is missing";
    std::sscanf(xdpyinfo.c_str() + dimensions, "dimensions: %dx%d", &width, &height);
    std::sscanf(xdpyinfo.c_str() + root, "depth of root window: %d", &depth);

    gui::registerServices();
    P<win32::CSystem> system = make<win32::CSystem>();
    P<IArray> displays = system->getDisplayDevices();
    ASSERT_EQ(displays->getSize(), 1);
    auto* display = dynamic_cast<IDisplayInformation*>(displays->get(0));
    ASSERT_TRUE(display);
    int32_t x = -1, y = -1, w = 0, h = 0;
    display->getBounds(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(display->getCurrentSetting()->getBitsPerPixel(), depth);
}

} // namespace
