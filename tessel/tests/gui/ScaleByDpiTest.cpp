#include "tessel/gui/scaleByDpi.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessel::gui;

namespace {

class ScaleByDpiTest : public ::testing::Test {
protected:
    void TearDown() override { setScreenDensitySource({}); }

    // A source that counts how often it is asked.
    void useDensity(bool aware, std::optional<int32_t> dpi) {
        lookups = 0;
        setScreenDensitySource({[aware] { return aware; },
                                [this, dpi] {
                                    ++lookups;
                                    return dpi;
                                }});
    }

    int lookups = 0;
};

} // namespace

TEST_F(ScaleByDpiTest, ScalesAndTruncatesTowardZero) {
    struct Case {
        int32_t dpi;
        int32_t length;
        int32_t expected;
    };
    const Case cases[] = {
        {144, 10, 15},
        {120, 10, 12},
        {144, -3, -4},
        {120, -3, -3},
        {96, 7, 7},
        {192, 0, 0},
        {144, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {144, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        useDensity(true, c.dpi);
        EXPECT_EQ(scaleByDpi(c.length), c.expected) << c.length << " at " << c.dpi;
    }
}

TEST_F(ScaleByDpiTest, NotDpiAwareOrNoDisplayMeans96) {
    useDensity(false, 144);
    EXPECT_EQ(scaleByDpi(10), 10);
    EXPECT_EQ(scaleByDpi(-3), -3);
    EXPECT_EQ(lookups, 0);
    useDensity(true, std::nullopt);
    EXPECT_EQ(getScreenDpi(), 96);
    EXPECT_EQ(scaleByDpi(10), 10);
}

TEST_F(ScaleByDpiTest, DensityIsLookedUpOnce) {
    useDensity(true, 144);
    EXPECT_EQ(scaleByDpi(10), 15);
    EXPECT_EQ(scaleByDpi(20), 30);
    EXPECT_EQ(getScreenDpi(), 144);
    EXPECT_EQ(lookups, 1);
}

TEST_F(ScaleByDpiTest, SystemSourceWithoutDisplayGives96) {
    setScreenDensitySource({});
    EXPECT_EQ(getScreenDpi(), 96);
    EXPECT_EQ(scaleByDpi(10), 10);
}
