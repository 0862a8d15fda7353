#include "DrawTestSupport.h"

#include "../core/CommandOutput.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/gui/services.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/gui/win32/CFont.h"
#include "tessel/gui/win32/CFontFactory.h"

#include <pango/pango.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::win32;

namespace {

class FontTest : public DrawTest {
protected:
    P<IFont> create(const String& name, int32_t size, int32_t style, int32_t antialias = -1) {
        return factory->createFont(name, size, style, antialias, 0, 0);
    }
    static HFONT handleOf(IFont* font) { return dynamic_cast<IWin32Font*>(font)->getHFONT(); }
    static std::string familyOf(IFont* font) {
        const char* family = pango_font_description_get_family(handleOf(font)->description);
        return family ? family : "";
    }

    P<CFontFactory> factory = make<CFontFactory>();
};

std::string utf8(const String& text) {
    std::string out;
    for (int32_t i = 0; i < text->getLength(); ++i)
        out.push_back(char(text->charAt(i)));
    return out;
}

TEST_F(FontTest, SizesBecomeLogicalFontHeights) {
    struct Case {
        int32_t size;
        int32_t height;
    };
    // trunc(trunc(96 * size / -72) * 0.6)
    for (const Case& c : {Case{10, -7}, Case{26, -20}, Case{0, 0}, Case{1, 0}, Case{-10, 7}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(fontHeightOfSize(c.size), c.height);
    }
    setScreenDensitySource({[] { return true; }, [] { return 144; }});
    EXPECT_EQ(fontHeightOfSize(10), -12);
}

TEST_F(FontTest, HandleCarriesPixelSizeWeightSlantAndLines) {
    P<IFont> font = create(u"DejaVu Sans", 26, 1 | 2 | 4);
    HFONT handle = handleOf(font.get());
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(handle->description));
    EXPECT_EQ(pango_font_description_get_size(handle->description), 20 * PANGO_SCALE);
    EXPECT_EQ(pango_font_description_get_weight(handle->description), PANGO_WEIGHT_BOLD);
    EXPECT_EQ(pango_font_description_get_style(handle->description), PANGO_STYLE_ITALIC);
    EXPECT_TRUE(handle->underline);
    EXPECT_FALSE(handle->strikeOut);
    EXPECT_EQ(font->getName()->compare("DejaVu Sans"), 0);
}

TEST_F(FontTest, StyleBitsReadBack) {
    struct Case {
        int32_t created;
        int32_t reported;
    };
    // Strike-out is not made by the factory, only by deriving.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{7, 7}, Case{8, 0}, Case{15, 7}}) {
        SCOPED_TRACE(c.created);
        EXPECT_EQ(create(u"DejaVu Sans", 10, c.created)->getStyle(), c.reported);
    }
    EXPECT_EQ(create(u"DejaVu Sans", 10, 0)->deriveFont(-1, 8, 0, 0)->getStyle(), 8);
    EXPECT_EQ(create(u"DejaVu Sans", 10, 0)->deriveFont(-1, 15, 0, 0)->getStyle(), 15);
}

TEST_F(FontTest, AntialiasingModes) {
    struct Case {
        int32_t mode;
        int32_t quality;
        int32_t reported;
    };
    for (const Case& c : {Case{1, kAntialiasedQuality, 1}, Case{0, kNonAntialiasedQuality, 0},
                          Case{-1, kDefaultQuality, -1}, Case{7, kDefaultQuality, -1}}) {
        SCOPED_TRACE(c.mode);
        P<IFont> font = create(u"DejaVu Sans", 10, 0, c.mode);
        EXPECT_EQ(handleOf(font.get())->quality, c.quality);
        EXPECT_EQ(font->getAntialias(), c.reported);
    }
}

TEST_F(FontTest, LongFaceNamesKeepTheirFirst31Characters) {
    const String name(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    ASSERT_EQ(name->getLength(), 40);
    P<IFont> font = create(name, 10, 0);
    EXPECT_EQ(familyOf(font.get()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // The face reported is the installed family that stands in for it.
    EXPECT_FALSE(font->getName()->isEmpty());
}

TEST_F(FontTest, MetricsFollowTheSize) {
    P<IFont> small = create(u"DejaVu Sans", 10, 0);
    P<IFont> large = create(u"DejaVu Sans", 40, 0);
    EXPECT_GT(small->getAscent(), 0);
    EXPECT_GT(small->getDescent(), 0);
    EXPECT_GE(small->getLeading(), 0);
    EXPECT_GT(large->getAscent(), small->getAscent());
    EXPECT_GT(large->getSize(), small->getSize());
    // Read back from the line height, which holds more than the em the size asked for.
    EXPECT_EQ(small->getSize(), 10);
}

TEST_F(FontTest, DerivingKeepsOrChangesTheDescription) {
    P<IFont> font = create(u"DejaVu Sans", 26, 2, 0);
    P<IFont> same = font->deriveFont(-1, -1, 0, 0);
    EXPECT_NE(handleOf(same.get()), handleOf(font.get()));
    EXPECT_TRUE(pango_font_description_equal(handleOf(same.get())->description, handleOf(font.get())->description));
    EXPECT_EQ(utf8(same->getName()), utf8(font->getName()));
    EXPECT_EQ(same->getStyle(), font->getStyle());
    EXPECT_EQ(same->getSize(), font->getSize());
    EXPECT_EQ(same->getAntialias(), 0);
    EXPECT_EQ(same->getAscent(), font->getAscent());

    P<IFont> bold = font->deriveFont(-1, 1, 0, 0);
    EXPECT_EQ(bold->getStyle(), 1);
    EXPECT_EQ(familyOf(bold.get()), "DejaVu Sans");
    P<IFont> larger = font->deriveFont(60, -1, 0, 0);
    EXPECT_EQ(larger->getStyle(), 2);
    EXPECT_GT(larger->getAscent(), font->getAscent());
}

TEST_F(FontTest, NonOwningFontLeavesItsHandle) {
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 12px");
    HFONT handle = createFontHandle(description, false, true, kDefaultQuality);
    pango_font_description_free(description);
    {
        P<CFont> font = make<CFont>(handle, nullptr, false);
        EXPECT_EQ(font->getStyle(), 8);
        EXPECT_EQ(font->getHFONT(), handle);
    }
    // Still alive: the sanitizer build would stop on a freed handle here.
    EXPECT_EQ(pango_font_description_get_size(handle->description), 12 * PANGO_SCALE);
    deleteFont(handle);
    EXPECT_THROW(make<CFont>(nullptr, nullptr, false), CInvalidArgError);
}

TEST_F(FontTest, ExistenceAgreesWithFcList) {
    if (access("/usr/bin/fc-list", X_OK) != 0)
        GTEST_SKIP() << "fc-list is not installed";
    const std::string families = commandOutput("/usr/bin/fc-list : family");
    for (const char* name : {"DejaVu Sans", "DejaVu Sans Mono", "dejavu serif", "No Such Family Here 7Q"}) {
        SCOPED_TRACE(name);
        const std::string listed =
            commandOutput(std::string("/usr/bin/fc-list '") + name + "' family | head -n 1");
        EXPECT_EQ(factory->fontExists(String(name)), !listed.empty());
    }
    EXPECT_FALSE(families.empty());
    EXPECT_TRUE(factory->fontExists(u"DejaVu Sans"));
    EXPECT_FALSE(factory->fontExists(u"No Such Family Here 7Q"));
    // Only the first 31 characters count.
    EXPECT_TRUE(factory->fontExists(u"DejaVu Sans                    x"));
}

TEST_F(FontTest, GlobalFactoryIsThisOne) {
    registerServices();
    P<IFont> font = getFontFactory()->createFont(u"DejaVu Sans", 10, 0, -1, 0, 0);
    EXPECT_NE(dynamic_cast<CFont*>(font.get()), nullptr);
}

TEST_F(FontTest, TextExtentsAgreeWithPangoView) {
    if (access("/usr/bin/pango-view", X_OK) != 0 || access("/usr/bin/identify", X_OK) != 0)
        GTEST_SKIP() << "pango-view or ImageMagick is not installed";
    char folder[] = "/tmp/tessel-font-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    P<CDIBDraw> surface = make<CDIBDraw>(8, 8);
    surface->setFont(create(u"DejaVu Sans", 26, 0).get()); // 20 pixels
    for (const char* text : {"Hello, World of pango", "Wavy jiggle 0123", "ii"}) {
        SCOPED_TRACE(text);
        const std::string path = std::string(folder) + "/text.png";
        commandOutput(std::string("/usr/bin/pango-view -q --dpi=96 --margin=0 '--font=DejaVu Sans 20px' '--text=") +
                      text + "' -o " + path + " 2>/dev/null");
        const std::string size = commandOutput("/usr/bin/identify -format '%w %h' " + path);
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &width, &height), 2) << size;
        const CSize extent = surface->getTextExtent(String(text));
        EXPECT_NEAR(extent.width, width, 1);
        EXPECT_NEAR(extent.height, height, 1);
        std::remove(path.c_str());
    }
    rmdir(folder);
}

} // namespace
