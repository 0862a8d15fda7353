#include "tessel/P.h"
#include "tessel/win32/CDisplaySetting.h"

#include <gtest/gtest.h>

using namespace tessel;
using tessel::win32::CDisplaySetting;

TEST(DisplaySettingTest, GivesTheModeBackUnchanged) {
    P<CDisplaySetting> setting = make<CDisplaySetting>(win32::SDisplayMode{1920, 1080, -1280, 200, 60, 32, 144});
    IDisplaySetting& mode = *setting;
    int32_t width = 0, height = 0, x = 0, y = 0;
    mode.getSize(width, height);
    mode.getPosition(x, y);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(x, -1280);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(mode.getFrequency(), 60);
    EXPECT_EQ(mode.getBitsPerPixel(), 32);
    EXPECT_EQ(mode.getLogPixels(), 144);
}
