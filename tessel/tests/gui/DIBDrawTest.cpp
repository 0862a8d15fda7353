#include "DrawTestSupport.h"
#include "ImageTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/gui/CBitmapImageSaver.h"
#include "tessel/gui/COpacityFactorTable.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/gui/win32/CFontFactory.h"
#include "tessel/win32/CIcon.h"

#include "tessel/gui/win32/IWin32Font.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;

namespace {

class DIBDrawTest : public DrawTest {
protected:
    P<IFont> font(int32_t size = 26) { return make<CFontFactory>()->createFont(u"DejaVu Sans", size, 0, 1, 0, 0); }
};

std::string text(const String& s) {
    std::string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out += s->charAt(i) == 0x2026 ? std::string("...") : std::string(1, char(s->charAt(i)));
    return out;
}

// A state of a foreign kind.
class OtherState : public CObject, public virtual IDrawState {};

// A font that no surface can select.
class ForeignFont : public CObject, public virtual IFont {
public:
    String getName() override { return u"x"; }
    int32_t getStyle() override { return 0; }
    int32_t getAntialias() override { return 0; }
    int32_t getSize() override { return 0; }
    int32_t getAscent() override { return 0; }
    int32_t getDescent() override { return 0; }
    int32_t getLeading() override { return 0; }
    P<IFont> deriveFont(int32_t, int32_t, int32_t, int32_t) override { return this; }
};

class ForeignIcon : public CObject, public virtual IIcon {
public:
    void getSize(int32_t& width, int32_t& height) override { width = height = 2; }
};

TEST_F(DIBDrawTest, NewSurfaceIsOpaqueBlack) {
    P<CDIBDraw> surface = make<CDIBDraw>(7, 5);
    EXPECT_TRUE(surface->getImage()->isOpaque());
    for (uint32_t pixel : pixelsOf(surface.get()))
        EXPECT_EQ(pixel, 0xFF000000u);
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 7, 5}));
    EXPECT_EQ(surface->getImage()->getStride(), 28);
    EXPECT_NE(surface->getHDC(), nullptr);
    EXPECT_EQ(surface->getSurfaceImage().get(), static_cast<IImage*>(surface->getImage().get()));
}

TEST_F(DIBDrawTest, ColoursLandInTheirChannels) {
    struct Case {
        uint32_t color;
        uint32_t pixel;
    };
    for (const Case& c : {Case{0x0000FF, 0xFFFF0000}, Case{0x00FF00, 0xFF00FF00}, Case{0xFF0000, 0xFF0000FF},
                          Case{0x123456, 0xFF563412}}) {
        SCOPED_TRACE(c.color);
        P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
        surface->setColor(c.color);
        surface->fillRect({1, 1, 2, 2});
        EXPECT_EQ(pixelAt(surface.get(), 1, 1), c.pixel);
        EXPECT_EQ(pixelAt(surface.get(), 2, 2), c.pixel);
        EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFF000000u);
        EXPECT_EQ(pixelAt(surface.get(), 3, 3), 0xFF000000u);
        EXPECT_EQ(surface->getColor(), c.color);
    }
}

TEST_F(DIBDrawTest, BadSizesAreRefused) {
    for (CSize size : {CSize{0, 5}, CSize{5, 0}, CSize{-1, 3}, CSize{40000, 2}, CSize{30000, 30000}}) {
        SCOPED_TRACE(size.width);
        try {
            make<CDIBDraw>(size.width, size.height);
            ADD_FAILURE() << "no error";
        } catch (const CError& e) {
            EXPECT_EQ(text(e.getMessage()), "Error creating a GDI object of type 'DIBSection'");
        }
    }
}

// Every drawing operation, for the tables below.
struct Operation {
    const char* name;
    std::function<void(CDIBDraw*)> draw;
};

std::vector<Operation> allOperations(P<IImage> image, P<IIcon> icon) {
    return {
        {"pixel", [](CDIBDraw* s) { s->drawPixel({2, 2}); }},
        {"line", [](CDIBDraw* s) { s->drawLine({0, 0}, {9, 7}); }},
        {"rect", [](CDIBDraw* s) { s->drawRect({1, 1, 8, 6}); }},
        {"fillRect", [](CDIBDraw* s) { s->fillRect({1, 1, 8, 6}); }},
        {"ellipse", [](CDIBDraw* s) { s->drawEllipse({0, 0, 10, 8}, 2); }},
        {"fillEllipse", [](CDIBDraw* s) { s->fillEllipse({0, 0, 10, 8}); }},
        {"text", [](CDIBDraw* s) { s->drawText({0, 0}, u"Wx"); }},
        {"textAligned", [](CDIBDraw* s) { s->drawTextAligned({0, 0, 10, 8}, u"Wx", 0.5, 0.5, true); }},
        {"textBlock", [](CDIBDraw* s) { s->drawTextBlock({0, 0, 10, 8}, u"W x y", 0, 0, false, nullptr, 1.0); }},
        {"image", [image](CDIBDraw* s) { s->drawImage({1, 1}, image.get(), nullptr, false); }},
        {"scaledImage", [image](CDIBDraw* s) { s->drawScaledImage({0, 0, 10, 8}, image.get(), nullptr, false); }},
        {"icon", [icon](CDIBDraw* s) { s->drawIcon({1, 1}, icon.get()); }},
    };
}

P<IImage> whiteImage(bool opaque) {
    P<CRGBAImage> image = imageFrom(formatBGRA(), 3, 3, std::vector<uint8_t>(36, 255));
    if (!opaque)
        setPixel(image.get(), 0, 0, 0x80FFFFFF);
    image->setOpaque(opaque);
    return image;
}

TEST_F(DIBDrawTest, OpacityZeroChangesNoPixel) {
    P<IIcon> icon = make<tessel::win32::CIcon>(solidIcon(3, 3, 255, 255, 255, 255), true);
    for (const Operation& operation : allOperations(whiteImage(true), icon)) {
        SCOPED_TRACE(operation.name);
        for (bool opaqueSurface : {true, false}) {
            P<CDIBDraw> surface = make<CDIBDraw>(10, 8);
            if (!opaqueSurface)
                surface->getImage()->fill(0x102030, 0.5);
            surface->setFont(font(12).get());
            const std::vector<uint32_t> before = pixelsOf(surface.get());
            surface->setColor(0xFFFFFF);
            surface->setOpacity(0.0);
            operation.draw(surface.get());
            EXPECT_EQ(pixelsOf(surface.get()), before);
            // A factor of 0 does the same.
            surface->setOpacity(1.0);
            surface->multiplyOpacity(0.0);
            operation.draw(surface.get());
            EXPECT_EQ(pixelsOf(surface.get()), before);
        }
    }
}

TEST_F(DIBDrawTest, EveryOperationDrawsAtFullAndHalfOpacity) {
    P<IIcon> icon = make<tessel::win32::CIcon>(solidIcon(3, 3, 255, 255, 255, 255), true);
    for (const Operation& operation : allOperations(whiteImage(true), icon)) {
        SCOPED_TRACE(operation.name);
        for (double opacity : {1.0, 0.5}) {
            P<CDIBDraw> surface = make<CDIBDraw>(10, 8);
            surface->setFont(font(12).get());
            surface->setColor(0xFFFFFF);
            surface->setOpacity(opacity);
            operation.draw(surface.get());
            int changed = 0;
            for (uint32_t pixel : pixelsOf(surface.get())) {
                changed += pixel != 0xFF000000u;
                EXPECT_EQ(pixel >> 24, 0xFFu);
            }
            EXPECT_GT(changed, 0) << opacity;
        }
    }
}

TEST_F(DIBDrawTest, HalfWhiteOverBlackGives127AndKeepsAlpha) {
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->fillRect({0, 0, 2, 4});
    EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(surface.get(), 1, 3), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(surface.get(), 2, 0), 0xFF000000u);

    // Onto pixels with alpha: the colours mix, the alpha stays.
    surface->getImage()->fill(0, 0.25);
    surface->fillRect({0, 0, 4, 4});
    EXPECT_EQ(pixelAt(surface.get(), 3, 3), 0x3F7F7F7Fu);
    surface->setOpacity(1.0);
    surface->setColor(0x0000FF);
    surface->drawPixel({1, 1});
    EXPECT_EQ(pixelAt(surface.get(), 1, 1), 0x3FFF0000u);
}

TEST_F(DIBDrawTest, LinesIncludeBothEnds) {
    for (double opacity : {1.0, 0.5}) {
        SCOPED_TRACE(opacity);
        P<CDIBDraw> surface = make<CDIBDraw>(6, 3);
        surface->setColor(0xFFFFFF);
        surface->setOpacity(opacity);
        surface->drawLine({0, 0}, {3, 0});
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(pixelAt(surface.get(), x, 0) != 0xFF000000u, x <= 3) << x;
        EXPECT_EQ(pixelAt(surface.get(), 0, 1), 0xFF000000u);
    }
    // Starting above the surface: the pixel at row 0 is blended once, not also for row -1.
    P<CDIBDraw> surface = make<CDIBDraw>(6, 3);
    surface->setColor(0xFFFFFF);
    surface->setOpacity(0.5);
    surface->drawLine({3, -5}, {3, 5});
    surface->drawLine({-4, -4}, {1, 1});
    EXPECT_EQ(pixelAt(surface.get(), 3, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(surface.get(), 3, 2), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(surface.get(), 1, 1), 0xFF7F7F7Fu);
}

TEST_F(DIBDrawTest, DirectAndBlendedShapesCoverTheSamePixels) {
    struct Shape {
        const char* name;
        std::function<void(CDIBDraw*)> draw;
    };
    const std::vector<Shape> shapes = {
        {"diagonal", [](CDIBDraw* s) { s->drawLine({1, 1}, {17, 6}); }},
        {"steep backwards", [](CDIBDraw* s) { s->drawLine({15, 11}, {3, 0}); }},
        {"point line", [](CDIBDraw* s) { s->drawLine({4, 4}, {4, 4}); }},
        {"from off the surface", [](CDIBDraw* s) { s->drawLine({-6, -3}, {10, 5}); }},
        {"outline", [](CDIBDraw* s) { s->drawRect({2, 3, 9, 6}); }},
        {"outline two high", [](CDIBDraw* s) { s->drawRect({2, 3, 9, 2}); }},
        {"outline one high", [](CDIBDraw* s) { s->drawRect({2, 3, 9, 1}); }},
        {"outline one wide", [](CDIBDraw* s) { s->drawRect({2, 3, 1, 5}); }},
        {"ellipse", [](CDIBDraw* s) { s->drawEllipse({1, 1, 16, 10}, 1); }},
        {"thick ellipse", [](CDIBDraw* s) { s->drawEllipse({1, 1, 16, 10}, 3); }},
        {"filled ellipse", [](CDIBDraw* s) { s->fillEllipse({2, 0, 13, 11}); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        P<CDIBDraw> direct = make<CDIBDraw>(20, 12);
        direct->setColor(0xFFFFFF);
        shape.draw(direct.get());
        P<CDIBDraw> blended = make<CDIBDraw>(20, 12);
        blended->setColor(0xFFFFFF);
        blended->setOpacity(0.5);
        shape.draw(blended.get());
        int drawn = 0;
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                const uint32_t full = pixelAt(direct.get(), x, y);
                const uint32_t half = pixelAt(blended.get(), x, y);
                EXPECT_TRUE(full == 0xFF000000u || full == 0xFFFFFFFFu) << x << "," << y;
                // Each pixel is blended once.
                EXPECT_EQ(half, full == 0xFF000000u ? 0xFF000000u : 0xFF7F7F7Fu) << x << "," << y;
                drawn += full != 0xFF000000u;
            }
        }
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(DIBDrawTest, FarOffCoordinatesNeverOverflow) {
    const int32_t low = std::numeric_limits<int32_t>::min();
    const int32_t high = std::numeric_limits<int32_t>::max();
    P<CRGBAImage> image = imageFrom(formatBGRA(), 1, 1, {1, 2, 3, 255});
    image->setOpaque(true);
    for (double opacity : {1.0, 0.5}) {
        for (CPoint origin : {CPoint{0, 0}, CPoint{high, low}, CPoint{low, high}}) {
            SCOPED_TRACE(opacity);
            P<CDIBDraw> surface = make<CDIBDraw>(8, 8);
            surface->setColor(0xFFFFFF);
            surface->setOpacity(opacity);
            surface->translateOrigin(origin);
            surface->translateOrigin(origin);
            surface->pushClip({low, low, high, high});
            surface->drawLine({low, low}, {high, high});
            surface->drawLine({high, 3}, {low, 3});
            surface->drawRect({high - 1, high - 1, high, high});
            surface->fillRect({low, low, high, high});
            surface->fillEllipse({high - 4, 0, 8, 8});
            surface->drawImage({high, high}, image.get(), nullptr, false);
            surface->drawScaledImage({high - 1, high - 1, 5, 5}, image.get(), nullptr, false);
            surface->drawText({high - 2, low}, u"W");
            surface->popClip();
            surface->translateOrigin({-(origin.x / 2), -(origin.y / 2)});
        }
    }
    P<CDIBDraw> scaled = make<CDIBDraw>(8, 8);
    EXPECT_THROW(scaled->drawScaledImage({0, 0, high, 4}, image.get(), nullptr, false), CInvalidArgError);
    // A tall one is made only where it shows.
    scaled->drawScaledImage({0, low / 2, 4, high}, image.get(), nullptr, false);
    EXPECT_EQ(pixelAt(scaled.get(), 0, 0), 0xFF030201u);

    // A line across the whole range still lands on the surface where it crosses it.
    P<CDIBDraw> surface = make<CDIBDraw>(8, 8);
    surface->setColor(0xFFFFFF);
    surface->drawLine({low, 3}, {high, 3});
    EXPECT_EQ(pixelAt(surface.get(), 0, 3), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(surface.get(), 7, 3), 0xFFFFFFFFu);
    surface->setOpacity(0.5);
    surface->setColor(0x0000FF);
    surface->drawLine({3, low}, {3, high});
    EXPECT_EQ(pixelAt(surface.get(), 3, 0), 0xFF7F0000u);
    EXPECT_EQ(pixelAt(surface.get(), 3, 3), 0xFFFF7F7Fu);
}

TEST_F(DIBDrawTest, OutlinesAndEllipsesStayInTheirRectangles) {
    P<CDIBDraw> surface = make<CDIBDraw>(12, 10);
    surface->setColor(0xFFFFFF);
    surface->drawRect({2, 2, 6, 2});
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(pixelAt(surface.get(), x, y) != 0xFF000000u, x >= 2 && x <= 7 && (y == 2 || y == 3)) << x << y;

    for (int32_t pen : {1, 2, 4}) {
        P<CDIBDraw> ellipse = make<CDIBDraw>(12, 10);
        ellipse->setColor(0xFFFFFF);
        ellipse->drawEllipse({1, 1, 10, 8}, pen);
        bool left = false, right = false, top = false, bottom = false;
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                if (pixelAt(ellipse.get(), x, y) == 0xFF000000u)
                    continue;
                EXPECT_TRUE(x >= 1 && x <= 10 && y >= 1 && y <= 8) << pen << ": " << x << "," << y;
                left |= x == 1;
                right |= x == 10;
                top |= y == 1;
                bottom |= y == 8;
            }
        }
        EXPECT_TRUE(left && right && top && bottom) << pen;
        // Not filled, unless the pen is as thick as the ellipse is high.
        EXPECT_EQ(pixelAt(ellipse.get(), 6, 5) == 0xFF000000u, pen < 4) << pen;
    }
}

TEST_F(DIBDrawTest, ClipStackKeepsItsBottomEntry) {
    P<CDIBDraw> surface = make<CDIBDraw>(10, 10);
    surface->popClip();
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 10, 10}));
    // With only the bottom entry, setClip pushes; popping brings the whole surface back.
    surface->setClip({2, 2, 3, 3});
    EXPECT_EQ(surface->getClip(), (CRect{2, 2, 3, 3}));
    surface->setColor(0xFFFFFF);
    surface->fillRect({0, 0, 10, 10});
    EXPECT_EQ(pixelAt(surface.get(), 1, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(surface.get(), 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(surface.get(), 5, 5), 0xFF000000u);
    // A second setClip replaces the top, within the entry below it.
    surface->setClip({8, 8, 5, 5});
    EXPECT_EQ(surface->getClip(), (CRect{8, 8, 2, 2}));
    surface->pushClip({0, 0, 9, 9});
    EXPECT_EQ(surface->getClip(), (CRect{8, 8, 1, 1}));
    surface->popClip();
    surface->popClip();
    surface->popClip();
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 10, 10}));
    surface->setColor(0x0000FF);
    surface->fillRect({0, 0, 10, 10});
    EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(surface.get(), 9, 9), 0xFFFF0000u);
}

TEST_F(DIBDrawTest, ClipsFollowTheOrigin) {
    P<CDIBDraw> surface = make<CDIBDraw>(10, 10);
    surface->translateOrigin({3, 2});
    EXPECT_EQ(surface->getClip(), (CRect{-3, -2, 10, 10}));
    surface->pushClip({0, 0, 2, 2});
    surface->setColor(0xFFFFFF);
    for (double opacity : {1.0, 0.5}) {
        surface->setOpacity(opacity);
        surface->fillRect({-3, -2, 10, 10});
    }
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(pixelAt(surface.get(), x, y) != 0xFF000000u, x >= 3 && x < 5 && y >= 2 && y < 4) << x << y;
    EXPECT_EQ(pixelAt(surface.get(), 3, 2), 0xFFFFFFFFu);
}

TEST_F(DIBDrawTest, SavedStatesComeBack) {
    P<CDIBDraw> surface = make<CDIBDraw>(10, 10);
    P<IFont> saved = surface->getFont();
    P<IDrawState> state = surface->saveState();
    surface->setColor(0x00FF00);
    surface->multiplyOpacity(0.5);
    surface->multiplyOpacity(0.5);
    surface->translateOrigin({4, 4});
    surface->pushClip({0, 0, 2, 2});
    surface->setFont(font().get());
    surface->restoreState(state.get());
    EXPECT_EQ(surface->getColor(), 0u);
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 10, 10}));
    EXPECT_EQ(surface->getFont().get(), saved.get());
    surface->setColor(0xFFFFFF);
    surface->fillRect({0, 0, 1, 1});
    EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFFFFFFFFu);

    // Also from a factor of 0, and the opacity set stays in force.
    surface->setOpacity(0.5);
    state = surface->saveState();
    surface->multiplyOpacity(0.0);
    surface->restoreState(state.get());
    EXPECT_EQ(surface->getOpacity(), 0.5);
    surface->setColor(0xFFFFFF);
    surface->fillRect({5, 5, 1, 1});
    EXPECT_EQ(pixelAt(surface.get(), 5, 5), 0xFF7F7F7Fu);

    // States restore on other surfaces too; foreign ones change nothing.
    P<CDIBDraw> other = make<CDIBDraw>(10, 10);
    other->restoreState(state.get());
    EXPECT_EQ(other->getOpacity(), 0.5);
    EXPECT_THROW(surface->restoreState(make<OtherState>().get()), CCastError);
    EXPECT_EQ(surface->getOpacity(), 0.5);
}

TEST_F(DIBDrawTest, ForeignFontsAndIconsAreRefused) {
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    P<IFont> before = surface->getFont();
    EXPECT_THROW(surface->setFont(make<ForeignFont>().get()), CCastError);
    EXPECT_EQ(surface->getFont().get(), before.get());
    EXPECT_THROW(surface->drawIcon({0, 0}, make<ForeignIcon>().get()), CCastError);
}

TEST_F(DIBDrawTest, DefaultFontIsSansAtNinePoints) {
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    P<IFont> font = surface->getFont();
    ASSERT_NE(font.get(), nullptr);
    HFONT handle = dynamic_cast<IWin32Font*>(font.get())->getHFONT();
    EXPECT_EQ(pango_font_description_get_size(handle->description), 12 * PANGO_SCALE);
    EXPECT_STREQ(pango_font_description_get_family(handle->description), "Sans");
}

TEST_F(DIBDrawTest, TextAtHalfOpacityBlendsByCoverage) {
    P<CDIBDraw> full = make<CDIBDraw>(60, 30);
    P<CDIBDraw> half = make<CDIBDraw>(60, 30);
    half->getImage()->fill(0x000000, 1.0);
    for (CDIBDraw* surface : {full.get(), half.get()}) {
        surface->setFont(font().get());
        surface->setColor(0xFFFFFF);
    }
    full->drawText({3, 2}, u"Ag&W");
    half->setOpacity(0.5);
    half->drawText({3, 2}, u"Ag&W");
    int glyphPixels = 0;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            // On black, white text's blue is its coverage.
            const int coverage = int(pixelAt(full.get(), x, y) & 0xFF);
            const uint32_t pixel = pixelAt(half.get(), x, y);
            if (coverage == 0) {
                EXPECT_EQ(pixel, 0xFF000000u) << x << "," << y;
                continue;
            }
            ++glyphPixels;
            EXPECT_EQ(pixel >> 24, 0xFFu);
            EXPECT_NEAR(int(pixel & 0xFF), coverage / 2, 2) << x << "," << y;
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
        }
    }
    EXPECT_GT(glyphPixels, 50);
}

TEST_F(DIBDrawTest, BlendedTextOnAClippedAndShiftedSurface) {
    P<CDIBDraw> full = make<CDIBDraw>(60, 30);
    P<CDIBDraw> half = make<CDIBDraw>(60, 30);
    for (CDIBDraw* surface : {full.get(), half.get()}) {
        surface->setFont(font().get());
        surface->setColor(0xFFFFFF);
        surface->translateOrigin({5, 3});
        surface->pushClip({0, 0, 12, 30});
    }
    full->drawText({0, 0}, u"WWWW");
    half->setOpacity(0.5);
    half->drawText({0, 0}, u"WWWW");
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            const uint32_t pixel = pixelAt(half.get(), x, y);
            if (x < 5 || x >= 17) {
                EXPECT_EQ(pixel, 0xFF000000u) << x << "," << y;
            }
            EXPECT_NEAR(int(pixel & 0xFF), int(pixelAt(full.get(), x, y) & 0xFF) / 2, 2) << x << "," << y;
        }
    }
}

TEST_F(DIBDrawTest, FitTextCutsWithAnEllipsis) {
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    surface->setFont(font().get());
    const String sample(u"Burning discs");
    const int32_t whole = surface->getTextWidth(sample);
    EXPECT_EQ(text(surface->fitText(sample, whole)), "Burning discs");
    EXPECT_EQ(text(surface->fitText(sample, whole + 10)), "Burning discs");

    const int32_t ellipsis = surface->getTextWidth(u"\u2026");
    const int32_t start = surface->getTextWidth(u"Burn");
    // Strictly narrower than the limit: exactly as wide does not fit.
    EXPECT_EQ(text(surface->fitText(sample, start + ellipsis + 1)), "Burn...");
    EXPECT_NE(text(surface->fitText(sample, start + ellipsis)), "Burn...");
    const String cut = surface->fitText(sample, whole - 1);
    EXPECT_LT(surface->getTextWidth(cut), whole);
    EXPECT_EQ(cut->charAt(cut->getLength() - 1), char32_t(0x2026));

    EXPECT_EQ(text(surface->fitText(sample, ellipsis)), "");
    EXPECT_EQ(text(surface->fitText(sample, 0)), "");
}

TEST_F(DIBDrawTest, AlignedTextAndTextBlocks) {
    P<CDIBDraw> surface = make<CDIBDraw>(200, 100);
    surface->setFont(font().get());
    surface->setColor(0xFFFFFF);
    const CSize extent = surface->getTextExtent(u"Hi");
    surface->drawTextAligned({0, 0, 200, 100}, u"Hi", 1.0, 1.0, true);
    // Nothing left of where right alignment puts it.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200 - extent.width; ++x)
            ASSERT_EQ(pixelAt(surface.get(), x, y), 0xFF000000u) << x << "," << y;
    EXPECT_EQ(surface->getClip(), (CRect{0, 0, 200, 100}));

    int32_t lines = 0;
    const CSize block = surface->measureTextBlock(u"one two three four", 60, &lines, nullptr, 1.0);
    EXPECT_GT(lines, 1);
    EXPECT_LE(block.width, 60);
    EXPECT_EQ(block.height, lines * extent.height);
}

TEST_F(DIBDrawTest, ImagesBlendByTheFormulas) {
    const COpacityFactorTable& f = COpacityFactorTable::get();
    struct Case {
        const char* name;
        uint32_t target;     // 0xAARRGGBB
        bool targetOpaque;
        uint32_t source;
        bool sourceOpaque;
        double opacity;
    };
    const std::vector<Case> cases = {
        {"opaque copy", 0xFF102030, true, 0xFFC08040, true, 1.0},
        {"opaque at half", 0xFF102030, true, 0xFFC08040, true, 0.5},
        {"alpha over opaque", 0xFF102030, true, 0x80C08040, false, 1.0},
        {"alpha over opaque at 0.3", 0xFFFFFFFF, true, 0xC0000000, false, 0.3},
        {"over alpha", 0x40102030, false, 0x80C08040, false, 1.0},
        {"opaque over alpha at half", 0x40102030, false, 0xFFC08040, true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CDIBDraw> surface = make<CDIBDraw>(3, 3);
        surface->getImage()->fill(0, 1.0);
        setPixel(surface->getImage().get(), 1, 1, c.target);
        surface->getImage()->setOpaque(c.targetOpaque);
        P<CRGBAImage> image = imageFrom(formatBGRA(), 1, 1, {uint8_t(c.source), uint8_t(c.source >> 8),
                                                             uint8_t(c.source >> 16), uint8_t(c.source >> 24)});
        image->setOpaque(c.sourceOpaque);
        surface->setOpacity(c.opacity);
        surface->drawImage({1, 1}, image.get(), nullptr, false);
        const uint32_t got = pixelAt(surface.get(), 1, 1);
        uint32_t expected = 0;
        if (c.sourceOpaque && c.opacity == 1.0) {
            expected = c.source;
        } else {
            const int32_t a = int32_t((c.source >> 24) * c.opacity);
            const int32_t d = int32_t(c.target >> 24);
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t s = (c.source >> shift) & 0xFF;
                const uint32_t t = (c.target >> shift) & 0xFF;
                const uint32_t kept = c.targetOpaque ? uint32_t(f[255 - a]) : ((uint32_t(f[255 - a]) >> 2) * uint32_t(f[d])) >> 14;
                expected |= (((s * uint32_t(f[a]) + t * kept) >> 16) & 0xFF) << shift;
            }
            expected |= uint32_t(c.targetOpaque ? 255 : 255 - (((255 - d) * (255 - a)) >> 8)) << 24;
        }
        EXPECT_EQ(got, expected) << std::hex << got << " " << expected;
        EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFF000000u);
    }
}

TEST_F(DIBDrawTest, ImageBlendsAgreeWithCairoOver) {
    std::mt19937 random(7);
    const int32_t width = 16;
    const int32_t height = 16;
    std::vector<uint8_t> source(size_t(width * height * 4));
    for (uint8_t& byte : source)
        byte = uint8_t(random());
    P<CRGBAImage> image = imageFrom(formatBGRA(), width, height, source);
    image->setOpaque(false);
    for (double opacity : {1.0, 0.6}) {
        SCOPED_TRACE(opacity);
        P<CDIBDraw> surface = make<CDIBDraw>(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                setPixel(surface->getImage().get(), x, y, 0xFF000000u | uint32_t(random() & 0xFFFFFF));
        // cairo's own OVER on premultiplied copies.
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_t* over = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t t = pixelAt(surface.get(), x, y);
                std::memcpy(cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target) + x * 4,
                            &t, 4);
                const uint8_t* s = &source[size_t((y * width + x) * 4)];
                uint8_t* o = cairo_image_surface_get_data(over) + y * cairo_image_surface_get_stride(over) + x * 4;
                for (int c = 0; c < 3; ++c)
                    o[c] = uint8_t((s[c] * s[3] + 127) / 255);
                o[3] = s[3];
            }
        }
        cairo_surface_mark_dirty(target);
        cairo_surface_mark_dirty(over);
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, over, 0, 0);
        cairo_paint_with_alpha(cr, opacity);
        cairo_destroy(cr);
        cairo_surface_flush(target);

        surface->setOpacity(opacity);
        surface->drawImage({0, 0}, image.get(), nullptr, false);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint32_t theirs = 0;
                std::memcpy(&theirs,
                            cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target) + x * 4, 4);
                const uint32_t ours = pixelAt(surface.get(), x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_NEAR(int((ours >> shift) & 0xFF), int((theirs >> shift) & 0xFF), opacity == 1.0 ? 1 : 2)
                        << x << "," << y;
            }
        }
        cairo_surface_destroy(over);
        cairo_surface_destroy(target);
    }
}

TEST_F(DIBDrawTest, ImagesPartlyOutsideTheClipShiftTheirSource) {
    // 4 x 4, each pixel's blue its column and green its row.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bytes.insert(bytes.end(), {uint8_t(x), uint8_t(y), 200, 255});
    P<CRGBAImage> image = imageFrom(formatBGRA(), 4, 4, bytes);
    image->setOpaque(true);
    P<CDIBDraw> surface = make<CDIBDraw>(10, 10);
    surface->pushClip({3, 4, 10, 10});
    surface->drawImage({1, 2}, image.get(), nullptr, false);
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 5 && y >= 4 && y < 6;
            const uint32_t expected = inside ? 0xFFC80000u | uint32_t(y - 2) << 8 | uint32_t(x - 1) : 0xFF000000u;
            EXPECT_EQ(pixelAt(surface.get(), x, y), expected) << x << "," << y;
        }
    }
    // A source rectangle, partly off the surface's left edge.
    P<CDIBDraw> other = make<CDIBDraw>(4, 4);
    const CRect part{1, 1, 3, 2};
    other->drawImage({-1, 0}, image.get(), &part, false);
    EXPECT_EQ(pixelAt(other.get(), 0, 0), 0xFFC80102u);
    EXPECT_EQ(pixelAt(other.get(), 1, 1), 0xFFC80203u);
    EXPECT_EQ(pixelAt(other.get(), 2, 0), 0xFF000000u);
}

TEST_F(DIBDrawTest, ScaledImages) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 4; ++i)
        bytes.insert(bytes.end(), {uint8_t(40 * i), uint8_t(60 * i), 200, 255});
    P<CRGBAImage> image = imageFrom(formatBGRA(), 2, 2, bytes);
    image->setOpaque(true);

    // Equal sizes are drawn unscaled.
    P<CDIBDraw> plain = make<CDIBDraw>(6, 6);
    P<CDIBDraw> scaled = make<CDIBDraw>(6, 6);
    plain->drawImage({2, 3}, image.get(), nullptr, false);
    scaled->drawScaledImage({2, 3, 2, 2}, image.get(), nullptr, false);
    EXPECT_EQ(pixelsOf(scaled.get()), pixelsOf(plain.get()));

    // A one-colour picture scaled fills exactly its destination, within the clip.
    P<CRGBAImage> solid = imageFrom(formatBGRA(), 2, 2, std::vector<uint8_t>{10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30,
                                                                          255, 10, 20, 30, 255});
    solid->setOpaque(true);
    P<CDIBDraw> surface = make<CDIBDraw>(12, 12);
    surface->pushClip({0, 0, 12, 6});
    surface->drawScaledImage({1, 2, 9, 7}, solid.get(), nullptr, false);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(pixelAt(surface.get(), x, y),
                      x >= 1 && x < 10 && y >= 2 && y < 6 ? 0xFF1E140Au : 0xFF000000u) << x << "," << y;
}

TEST_F(DIBDrawTest, IconsKeepTheirAlpha) {
    tessel::win32::SIconImage shape;
    shape.width = 3;
    shape.height = 1;
    shape.rgba = {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255};
    P<tessel::win32::CIcon> shaped = make<tessel::win32::CIcon>(tessel::win32::createIcon(shape), true);
    P<CWin32Bitmap> bitmap = makeBitmapFromIcon(shaped.get());
    const uint8_t* bytes = bitmap->getPixels();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 12), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255}));

    P<tessel::win32::CIcon> icon = make<tessel::win32::CIcon>(solidIcon(2, 3, 255, 0, 0, 128), true);

    // Onto an opaque surface it blends over what is there.
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    surface->drawIcon({1, 1}, icon.get());
    const uint32_t mixed = pixelAt(surface.get(), 1, 1);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 1);
    EXPECT_EQ(pixelAt(surface.get(), 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(surface.get(), 3, 3), 0xFF000000u);
}

TEST_F(DIBDrawTest, BitmapsFromImagesAreTransparentWhereTheImageIs) {
    P<CRGBAImage> image = imageFrom(formatBGRA(), 2, 2, {1, 2, 3, 255, 0, 0, 0, 0, 9, 9, 9, 0, 4, 5, 6, 255});
    image->setOpaque(false);
    P<CWin32Bitmap> bitmap = makeBitmapFromImage(image.get());
    const uint8_t* pixels = bitmap->getPixels();
    const std::vector<uint8_t> bytes(pixels, pixels + 16);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 255}));
    EXPECT_EQ(cairo_image_surface_get_width(bitmap->getHBITMAP()), 2);
}

TEST_F(DIBDrawTest, ThePictureOutlivesItsSurface) {
    P<IRGBAImage> image;
    {
        P<CDIBDraw> surface = make<CDIBDraw>(3, 3);
        surface->setColor(0x00FF00);
        surface->fillRect({0, 0, 3, 3});
        image = surface->getImage();
    }
    EXPECT_EQ(pixelAt(image.get(), 2, 2), 0xFF00FF00u);
    EXPECT_NE(dynamic_cast<CWin32Bitmap*>(image->getAttachment().get()), nullptr);
}

TEST_F(DIBDrawTest, BitmapPictureOperationsAreNotImplemented) {
    P<CWin32Bitmap> bitmap = make<CWin32Bitmap>(2, 2);
    const std::vector<std::function<void()>> calls = {
        [&] { bitmap->getSize(); },
        [&] { bitmap->isOpaque(); },
        [&] { bitmap->getPixelFormat(); },
        [&] { bitmap->tryCreateScan(nullptr, nullptr, false, nullptr); },
        [&] { bitmap->createScan(nullptr, nullptr, false, nullptr); },
        [&] { bitmap->setPixelOwner(nullptr); },
        [&] { bitmap->getPixelOwner(); },
        [&] { bitmap->setAttachment(nullptr); },
        [&] { bitmap->getAttachment(); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const CException& e) {
            EXPECT_EQ(text(e.getMessage()), "Not implemented");
        }
    }
}

TEST_F(DIBDrawTest, FillsAndLinesMatchImageMagick) {
    if (access("/usr/bin/convert", X_OK) != 0 || access("/usr/bin/compare", X_OK) != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    registerServices();
    char folder[] = "/tmp/tessel-dib-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    P<CDIBDraw> surface = make<CDIBDraw>(32, 24);
    surface->setColor(0x3060C0);
    surface->fillRect({2, 3, 10, 5});
    surface->setColor(0x00FFFF);
    surface->drawLine({1, 20}, {30, 20});
    surface->drawLine({25, 2}, {25, 15});
    surface->setColor(0xFF00FF);
    surface->drawRect({14, 9, 8, 6});
    surface->drawPixel({31, 23});
    const std::string ours = std::string(folder) + "/ours.bmp";
    make<CBitmapImageSaver>()->save(surface->getImage().get(), CURI(String(("file://" + ours).c_str())), 0, 0, false);
    const std::string theirs = std::string(folder) + "/theirs.png";
    commandOutput("/usr/bin/convert -size 32x24 xc:black +antialias -fill 'rgb(192,96,48)' -draw 'rectangle 2,3 11,7' "
                  "-stroke 'rgb(255,255,0)' -draw 'line 1,20 30,20' -draw 'line 25,2 25,15' "
                  "-fill none -stroke 'rgb(255,0,255)' -draw 'rectangle 14,9 21,14' "
                  "-stroke none -fill 'rgb(255,0,255)' -draw 'point 31,23' " + theirs);
    const std::string differing = commandOutput("/usr/bin/compare -metric AE -alpha off " + ours + " " + theirs +
                                                " null: 2>&1");
    EXPECT_EQ(differing, "0");
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    rmdir(folder);
}

} // namespace
