#include "DrawTestSupport.h"
#include "ImageTestSupport.h"

#include "tessel/gui/win32/CDCDraw.h"
#include "tessel/gui/win32/CFontFactory.h"
#include "tessel/win32/CIcon.h"

#include <cairo.h>

#include <cstring>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;

namespace {

// A cairo image target of 0xAARRGGBB words, filled with one value, and a context over it.
class DCDrawTest : public DrawTest {
protected:
    void makeTarget(int32_t width, int32_t height, uint32_t fill, cairo_format_t format = CAIRO_FORMAT_RGB24) {
        target = cairo_image_surface_create(format, width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(row(y) + x * 4, &fill, 4);
        cairo_surface_mark_dirty(target);
        context = cairo_create(target);
    }
    void TearDown() override {
        if (context)
            cairo_destroy(context);
        if (target)
            cairo_surface_destroy(target);
        DrawTest::TearDown();
    }
    uint8_t* row(int32_t y) { return cairo_image_surface_get_data(target) + cairo_image_surface_get_stride(target) * y; }
    // The colour bytes of a target pixel; RGB24 leaves the top byte undefined.
    uint32_t colorAt(int32_t x, int32_t y) {
        cairo_surface_flush(target);
        uint32_t word = 0;
        std::memcpy(&word, row(y) + x * 4, 4);
        return word & 0xFFFFFF;
    }

    cairo_surface_t* target = nullptr;
    cairo_t* context = nullptr;
};

TEST_F(DCDrawTest, FullOpacityDrawsStraightOntoTheContext) {
    makeTarget(8, 6, 0x000000);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    EXPECT_EQ(surface->getHDC(), context);
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 8, 6}));
    surface->setColor(0x0000FF);
    surface->fillRect({1, 1, 3, 2});
    surface->drawLine({0, 5}, {7, 5});
    EXPECT_FALSE(surface->isBuffering());
    EXPECT_EQ(colorAt(1, 1), 0xFF0000u);
    EXPECT_EQ(colorAt(3, 2), 0xFF0000u);
    EXPECT_EQ(colorAt(4, 2), 0u);
    EXPECT_EQ(colorAt(7, 5), 0xFF0000u);
}

TEST_F(DCDrawTest, BlendedFillIsPaintedBackOnFlush) {
    makeTarget(8, 6, 0x204060);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->fillRect({2, 2, 3, 3});
    EXPECT_TRUE(surface->isBuffering());
    // Nothing reaches the context before the flush.
    EXPECT_EQ(colorAt(3, 3), 0x204060u);
    surface->flush();
    EXPECT_FALSE(surface->isBuffering());
    // trunc(255 * 0.5 + c * 0.5) per channel.
    EXPECT_EQ(colorAt(3, 3), 0x8F9FAFu);
    EXPECT_EQ(colorAt(1, 1), 0x204060u);
    EXPECT_EQ(colorAt(7, 5), 0x204060u);

    // The buffer is used again, starting from what the context shows now.
    surface->fillRect({2, 2, 1, 1});
    surface->flush();
    EXPECT_EQ(colorAt(2, 2), 0xC7CFD7u);
}

TEST_F(DCDrawTest, FullOpacityAfterABlendGoesIntoTheBuffer) {
    makeTarget(8, 6, 0x000000);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->drawPixel({0, 0});
    surface->setOpacity(1.0);
    surface->setColor(0x00FF00);
    surface->fillRect({4, 4, 2, 2});
    P<IIcon> icon = make<tessel::win32::CIcon>(solidIcon(1, 1, 0, 0, 255, 255), true);
    surface->drawIcon({7, 0}, icon.get());
    surface->flush();
    EXPECT_EQ(colorAt(0, 0), 0x7F7F7Fu);
    EXPECT_EQ(colorAt(4, 4), 0x00FF00u);
    EXPECT_EQ(colorAt(7, 0), 0x0000FFu);
}

TEST_F(DCDrawTest, TheClipOfTheBlendHoldsForTheCopyAndTheLaterClipAfter) {
    makeTarget(10, 10, 0x000000);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    surface->pushClip({0, 0, 5, 10});
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->fillRect({0, 0, 10, 10});
    // Drawing under a wider clip inside the buffer: its copy back stays within the first one.
    surface->setClip({0, 0, 10, 10});
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 10, 10}));
    surface->setOpacity(1.0);
    surface->setColor(0x0000FF);
    surface->fillRect({6, 0, 2, 2});
    surface->flush();
    EXPECT_EQ(colorAt(2, 5), 0x7F7F7Fu);
    EXPECT_EQ(colorAt(7, 1), 0u);
    EXPECT_EQ(colorAt(7, 5), 0u);
    // The later clip is in force again.
    surface->fillRect({6, 0, 2, 2});
    EXPECT_EQ(colorAt(7, 1), 0xFF0000u);
    surface->popClip();
    surface->popClip();
    surface->fillRect({0, 9, 10, 1});
    EXPECT_EQ(colorAt(9, 9), 0xFF0000u);
}

TEST_F(DCDrawTest, DestroyingWhileBufferingPaintsBack) {
    makeTarget(6, 6, 0x000000);
    {
        P<CDCDraw> surface = make<CDCDraw>(context, false);
        surface->setColor(0xFFFFFF);
        surface->setOpacity(0.5);
        surface->fillEllipse({0, 0, 6, 6});
        EXPECT_EQ(colorAt(3, 3), 0u);
    }
    EXPECT_EQ(colorAt(3, 3), 0x7F7F7Fu);
    EXPECT_EQ(colorAt(0, 0), 0u);
}

TEST_F(DCDrawTest, OriginsAndStatesReachTheBuffer) {
    makeTarget(12, 12, 0x000000);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    surface->translateOrigin({4, 3});
    P<IDrawState> state = surface->saveState();
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->fillRect({0, 0, 1, 1});
    surface->multiplyOpacity(0.5);
    surface->translateOrigin({2, 2});
    surface->fillRect({0, 0, 1, 1});
    // Back to opacity 1 and the first origin, also in the buffer.
    surface->restoreState(state.get());
    surface->setColor(0x0000FF);
    surface->fillRect({1, 0, 1, 1});
    surface->flush();
    EXPECT_EQ(colorAt(4, 3), 0x7F7F7Fu);
    EXPECT_EQ(colorAt(6, 5), 0x3F3F3Fu);
    EXPECT_EQ(colorAt(5, 3), 0xFF0000u);
}

TEST_F(DCDrawTest, TextAndImagesOnTheContext) {
    makeTarget(60, 30, 0x000000);
    P<CDCDraw> surface = make<CDCDraw>(context, false);
    surface->setFont(make<CFontFactory>()->createFont(u"DejaVu Sans", 26, 0, 1, 0, 0).get());
    surface->setColor(0xFFFFFF);
    surface->drawText({0, 0}, u"W");
    int lit = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x)
            lit += colorAt(x, y) != 0;
    EXPECT_GT(lit, 20);

    // A picture with alpha, at half opacity, blends over the context.
    P<CRGBAImage> image = imageFrom(formatBGRA(), 2, 1, {0, 0, 255, 255, 0, 255, 0, 0});
    image->setOpaque(false);
    surface->setOpacity(0.5);
    surface->drawImage({50, 20}, image.get(), nullptr, false);
    EXPECT_NEAR(int(colorAt(50, 20) >> 16), 128, 1);
    EXPECT_EQ(colorAt(51, 20), 0u);
    // Scaled, opaque, at full opacity.
    image->setOpaque(true);
    surface->setOpacity(1.0);
    surface->drawScaledImage({40, 25, 4, 2}, image.get(), nullptr, false);
    // Scaling mixes neighbours a little.
    EXPECT_GT(int(colorAt(40, 25) >> 16), 240);
    EXPECT_LT(int((colorAt(40, 25) >> 8) & 0xFF), 16);
    EXPECT_GT(int((colorAt(43, 26) >> 8) & 0xFF), 240);
    EXPECT_LT(int(colorAt(43, 26) >> 16), 16);
    EXPECT_EQ(colorAt(44, 26), 0u);
    EXPECT_FALSE(surface->isBuffering());
}

TEST_F(DCDrawTest, TheContextsOwnClipAndStateAreKept) {
    makeTarget(10, 10, 0x000000);
    cairo_rectangle(context, 2, 2, 4, 4);
    cairo_clip(context);
    cairo_translate(context, 1, 0);
    {
        P<CDCDraw> surface = make<CDCDraw>(context, false);
        EXPECT_EQ(surface->getClip(), (CRect{1, 2, 4, 4}));
        surface->popClip();
        surface->setColor(0xFFFFFF);
        surface->fillRect({-5, -5, 20, 20});
        surface->translateOrigin({3, 3});
        surface->pushClip({-10, -10, 100, 100});
        surface->popClip();
        surface->setOpacity(0.5);
        surface->setColor(0x0000FF);
        surface->fillRect({-10, -10, 30, 30});
    }
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(colorAt(x, y), inside ? 0xFF7F7Fu : 0u) << x << "," << y;
        }
    }
    // The caller's transformation is back.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    EXPECT_EQ(matrix.x0, 1.0);
    EXPECT_EQ(matrix.y0, 0.0);
    EXPECT_EQ(cairo_status(context), CAIRO_STATUS_SUCCESS);
}

TEST_F(DCDrawTest, OwnedContextsAreDestroyedWithTheSurface) {
    makeTarget(4, 4, 0x000000);
    cairo_t* own = cairo_create(target);
    make<CDCDraw>(own, true);
    // The sanitizer build reports the context if it was not released.
    SUCCEED();
}

} // namespace
