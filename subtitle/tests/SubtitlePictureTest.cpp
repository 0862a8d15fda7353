#include "subtitle/srt/CSrtSubtitle.h"

#include "tessel/IString.h"
#include "tessel/gui/scaleByDpi.h"
#include "tessel/stringConv.h"
#include "tessel/gui/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace subtitle;
using namespace subtitle::srt;

namespace {

// Where the picture has any alpha, and what its pixels hold.
struct Survey {
    int32_t left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
    int64_t opaque = 0, partial = 0;
    int64_t opaqueOff = 0, partialOff = 0;
    // Rows with any alpha, as bands of consecutive rows.
    int32_t bands = 0;
};

Survey survey(ISubtitlePicture* picture, const uint8_t colour[3], const uint8_t rim[3]) {
    Survey out;
    bool inBand = false;
    for (int32_t y = 0; y < picture->getHeight(); ++y) {
        const uint8_t* row = picture->getPixels() + picture->getLineDistance() * y;
        bool any = false;
        for (int32_t x = 0; x < picture->getWidth(); ++x) {
            const uint8_t* p = row + x * 4;
            if (p[3] == 0)
                continue;
            any = true;
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
            if (p[3] == 255) {
                ++out.opaque;
                out.opaqueOff += p[0] != colour[0] || p[1] != colour[1] || p[2] != colour[2];
            } else {
                ++out.partial;
                out.partialOff += p[0] != rim[0] || p[1] != rim[1] || p[2] != rim[2];
            }
        }
        if (any && !inBand)
            ++out.bands;
        inBand = any;
    }
    return out;
}

class SubtitlePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("fc-match -f '%{family}' Arial | grep -q 'Liberation Sans'") != 0)
            GTEST_SKIP() << "no font stands in for Arial";
        tessel::gui::registerServices();
        tessel::gui::setScreenDensitySource({[] { return true; }, [] { return 96; }});
    }
    void TearDown() override { tessel::gui::setScreenDensitySource({}); }
};

TEST_F(SubtitlePictureTest, TextIsInTheColourWithARimAtItsEdges) {
    tessel::P<CSrtSubtitle> item = tessel::make<CSrtSubtitle>(1, 2, u"Hello");
    tessel::P<ISubtitlePicture> picture = item->createPicture(0xFFFFFF, 720, 576);
    ASSERT_EQ(picture->getWidth(), 720);
    ASSERT_EQ(picture->getHeight(), 576);
    ASSERT_GE(picture->getLineDistance(), 720 * 4);
    const uint8_t white[3] = {255, 255, 255};
    const uint8_t black[3] = {0, 0, 0};
    const Survey s = survey(picture.get(), white, black);
    EXPECT_GT(s.opaque, 100);
    EXPECT_GT(s.partial, 50);
    EXPECT_EQ(s.opaqueOff, 0);
    EXPECT_EQ(s.partialOff, 0);
    EXPECT_EQ(s.bands, 1);
    // One centred line, placed at 0.8 of the spare height.
    EXPECT_NEAR((s.left + s.right) / 2.0, 360, 6);
    EXPECT_GT(s.top, 576 / 2);
    EXPECT_LT(s.bottom, 576 - 40);
    // Away from the glyphs, everything is transparent.
    for (int32_t y = 0; y < s.top; ++y)
        for (int32_t x = 0; x < 720; ++x)
            ASSERT_EQ(picture->getPixels()[picture->getLineDistance() * y + x * 4 + 3], 0);
}

TEST_F(SubtitlePictureTest, ColourBytesFollowTheColourValue) {
    // Red as a Windows colour value; the rim is its inverse, cyan.
    tessel::P<CSrtSubtitle> item = tessel::make<CSrtSubtitle>(1, 2, u"Red text");
    tessel::P<ISubtitlePicture> picture = item->createPicture(0xFF0000FF, 400, 200);
    EXPECT_EQ(picture->getWidth(), 400);
    EXPECT_EQ(picture->getHeight(), 200);
    const uint8_t red[3] = {0, 0, 255};
    const uint8_t cyan[3] = {255, 255, 0};
    const Survey s = survey(picture.get(), red, cyan);
    EXPECT_GT(s.opaque, 100);
    EXPECT_EQ(s.opaqueOff, 0);
    EXPECT_EQ(s.partialOff, 0);
}

TEST_F(SubtitlePictureTest, LongTextsWrapWithinTheMargins) {
    const uint8_t white[3] = {255, 255, 255};
    const uint8_t black[3] = {0, 0, 0};
    tessel::P<CSrtSubtitle> longItem = tessel::make<CSrtSubtitle>(
        1, 2, u"A rather long subtitle that cannot possibly fit on one line of this picture at all");
    const Survey wrapped = survey(longItem->createPicture(0xFFFFFF, 720, 576).get(), white, black);
    EXPECT_GE(wrapped.left, 40);
    EXPECT_LE(wrapped.right, 720 - 40);
    EXPECT_GE(wrapped.bands, 2);

    tessel::P<CSrtSubtitle> twoLines = tessel::make<CSrtSubtitle>(1, 2, u"<i>One</i>\nTwo");
    EXPECT_EQ(tessel::toUTF8(twoLines->getText())->getByteLength(), 7);
    const Survey broken = survey(twoLines->createPicture(0xFFFFFF, 720, 576).get(), white, black);
    EXPECT_EQ(broken.bands, 2);
    EXPECT_NEAR((broken.left + broken.right) / 2.0, 360, 8);
}

} // namespace
