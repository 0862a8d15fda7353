#include "GraphicsTestSupport.h"

#include "graphics/CPaintContext.h"
#include "graphics/CTextWrapper.h"
#include "graphics/TEffectDC.h"
#include "graphics/drawing.h"
#include "graphics/names.h"
#include "graphics/wxHelpers.h"

#include "tessel/IString.h"
#include "tessel/gui/scaleByDpi.h"

#include <gtest/gtest.h>
#include <set>
#include <wx/frame.h>
#include <wx/panel.h>

using namespace graphics;
using graphicstest::clearedBitmap;
using graphicstest::pixel;

TEST(DrawingHelpers, ScaleColourTruncatesAndClamps) {
    const struct {
        wxColour in;
        double factor;
        wxColour out;
    } cases[] = {{wxColour(200, 100, 50), 1.2, wxColour(240, 120, 60, 255)},
                 {wxColour(250, 10, 0), 1.2, wxColour(255, 12, 0, 255)},
                 {wxColour(200, 100, 50), 0.8, wxColour(160, 80, 40, 255)},
                 {wxColour(10, 20, 30, 0), -1, wxColour(0, 0, 0, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(scaleColour(c.in, c.factor), c.out) << c.factor;
}

TEST(DrawingHelpers, GlassBrushOfOddHeightLeavesTheLastRow) {
    wxBitmap target = clearedBitmap(10, 12);
    {
        wxMemoryDC dc(target);
        paintBrush(SBrush(wxColour(100, 100, 200), wxColour(50, 150, 50), 2), dc, SRect(0, 0, 10, 11));
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(pixel(image, 5, 10), *wxBLACK);
    EXPECT_NE(pixel(image, 5, 9), *wxBLACK);
    EXPECT_NE(pixel(image, 5, 0), *wxBLACK);
    EXPECT_GT(image.GetGreen(5, 5), image.GetGreen(5, 4)); // the lower half starts with the second colour
}

TEST(DrawingHelpers, LinearAndCheckerBrushes) {
    wxBitmap target = clearedBitmap(32, 16);
    {
        wxMemoryDC dc(target);
        paintBrush(SBrush(*wxRED, *wxBLUE, 1), dc, SRect(0, 0, 32, 16));
    }
    const wxImage checker = target.ConvertToImage();
    EXPECT_EQ(pixel(checker, 4, 4), *wxBLUE); // the first square has the second colour
    EXPECT_EQ(pixel(checker, 12, 4), *wxRED);
    EXPECT_EQ(pixel(checker, 4, 12), *wxRED);
    EXPECT_EQ(pixel(checker, 12, 12), *wxBLUE);

    wxBitmap gradient = clearedBitmap(4, 20);
    {
        wxMemoryDC dc(gradient);
        paintBrush(SBrush(*wxWHITE, *wxBLACK, 0), dc, SRect(0, 0, 4, 20));
        paintBrush(SBrush(*wxRED, *wxRED, 3), dc, SRect(0, 0, 4, 20)); // bitmap style: nothing
    }
    const wxImage linear = gradient.ConvertToImage();
    EXPECT_GT(linear.GetRed(1, 1), 200);
    EXPECT_LT(linear.GetRed(1, 18), 50);
}

TEST(DrawingHelpers, AlphaFromMasksAndOtherBitmaps) {
    const wxBitmap white = clearedBitmap(4, 4, *wxWHITE);
    std::unique_ptr<wxBitmap> masked(bitmapWithAlphaFromMask(clearedBitmap(4, 4, *wxRED), white, 128));
    wxImage image = masked->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 128);
    EXPECT_EQ(image.GetAlpha(3, 3), 128);

    wxImage source(4, 4);
    source.InitAlpha();
    memset(source.GetAlpha(), 77, 16);
    std::unique_ptr<wxBitmap> copied(bitmapWithAlphaOf(clearedBitmap(4, 4, *wxRED), wxBitmap(source)));
    EXPECT_EQ(copied->ConvertToImage().GetAlpha(2, 2), 77);
    std::unique_ptr<wxBitmap> opaque(bitmapWithAlphaOf(clearedBitmap(4, 4, *wxRED), white));
    EXPECT_EQ(opaque->ConvertToImage().GetAlpha(2, 2), 255);
}

TEST(DrawingHelpers, PensInMillimetres) {
    wxBitmap target = clearedBitmap(4, 4);
    wxMemoryDC dc(target);
    const int ppi = dc.GetPPI().x;
    const wxPen pen(*wxRED, 7, wxPENSTYLE_DOT);
    const wxPen same = penForWidthMm(dc, pen, 0);
    EXPECT_EQ(same.GetWidth(), 7);
    const wxPen half = penForWidthMm(dc, pen, 0.5);
    EXPECT_EQ(half.GetWidth(), int(std::floor(ppi * 0.03937007874015748 * 0.5 + 0.5)));
    if (ppi == 96) {
        EXPECT_EQ(half.GetWidth(), 2);
    }
    EXPECT_EQ(half.GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(half.GetColour(), *wxRED);
}

TEST(DrawingHelpers, TextInRectangles) {
    wxBitmap target = clearedBitmap(120, 40);
    {
        wxMemoryDC dc(target);
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetTextForeground(*wxWHITE);
        const wxSize extent = dc.GetTextExtent("Wide");
        drawTextInRect(dc, "Wide", SRect(0, 0, extent.x, 40), wxALIGN_LEFT); // exactly as wide: nothing
    }
    const wxImage empty = target.ConvertToImage();
    for (int x = 0; x < 120; ++x)
        ASSERT_EQ(pixel(empty, x, 20), *wxBLACK);
    {
        wxMemoryDC dc(target);
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetTextForeground(*wxWHITE);
        drawTextInRect(dc, "I", SRect(0, 0, 120, 40), wxALIGN_RIGHT);
    }
    const wxImage right = target.ConvertToImage();
    int leftmost = 120;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (right.GetRed(x, y) > 0)
                leftmost = std::min(leftmost, x);
    EXPECT_GT(leftmost, 100);
}

TEST(DrawingHelpers, TagLabelsAreBoxed) {
    wxBitmap target = clearedBitmap(80, 30, wxColour(0, 0, 80));
    {
        wxMemoryDC dc(target);
        drawTagLabel(dc, "tag", true, 5, 5);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_LT(image.GetBlue(5, 8), 40); // the black frame, not the background
    EXPECT_LT(image.GetRed(5, 8), 40);
    EXPECT_EQ(pixel(image, 6, 6), *wxWHITE); // the box
    EXPECT_EQ(pixel(image, 2, 2), wxColour(0, 0, 80));
}

TEST(WxHelpers, MenusAndSeparators) {
    wxMenu menu;
    wxMenuItem* copy = appendMenuItem(&menu, 100, "Copy", "Ctrl+C", wxNullBitmap);
    EXPECT_EQ(copy->GetItemLabel(), "Copy\tCtrl+C");
    EXPECT_EQ(appendMenuItem(&menu, 101, "Paste")->GetItemLabel(), "Paste");
    EXPECT_TRUE(appendMenuItemWithBitmap(&menu, 102, "Icon", clearedBitmap(16, 16))->GetBitmap().IsOk());
    EXPECT_TRUE(appendCheckMenuItem(&menu, 103, "Check", "", wxNullBitmap)->IsCheckable());
    appendSeparatorOnce(&menu);
    appendSeparatorOnce(&menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 5u);
    wxMenuItem* sub = appendSubMenu(&menu, new wxMenu, "More", wxNullBitmap);
    EXPECT_NE(sub->GetSubMenu(), nullptr);
    wxMenu empty;
    appendSeparatorOnce(&empty);
    EXPECT_EQ(empty.GetMenuItemCount(), 1u);
}

TEST(WxHelpers, DpiScalingWindowsAndStrings) {
    for (const auto& [dpi, expected] : {std::pair{96, 16}, std::pair{120, 20}, std::pair{144, 24}}) {
        tessel::gui::setScreenDensitySource({[] { return true; }, [dpi = dpi] { return std::optional<int32_t>(dpi); }});
        EXPECT_EQ(scaleForDpi(16), expected) << dpi;
    }
    tessel::gui::setScreenDensitySource({[] { return true; }, [] { return std::optional<int32_t>(120); }});
    EXPECT_EQ(scaleForDpi(15), 18);
    EXPECT_EQ(scaleSizeForDpi(wxSize(16, 8)), wxSize(20, 10));
    tessel::gui::setScreenDensitySource({});

    auto* frame = new wxFrame(nullptr, wxID_ANY, "top");
    auto* panel = new wxPanel(frame);
    auto* inner = new wxPanel(panel);
    EXPECT_EQ(getTopLevelParent(inner), frame);
    EXPECT_EQ(getTopLevelParent(frame), frame);
    EXPECT_EQ(getTopLevelParent(nullptr), nullptr);
    frame->Destroy();
    dispatchPendingEvents();
    EXPECT_FALSE(isAltDown() && isShiftDown() && isControlDown());
    EXPECT_EQ(toWxStringFromString(tessel::String(u"gr\u00fc\u00df")), wxString::FromUTF8("gr\xc3\xbc\xc3\x9f"));
}

TEST(TextWrapper, WrapsAtWordsAndKeepsLineBreaks) {
    tessel::P<CTextWrapper> wrapper = tessel::make<CTextWrapper>(*wxNORMAL_FONT);
    const int aSpace = wrapper->getDC().GetTextExtent("a ").x;
    EXPECT_EQ(wrapper->wrap("a b", aSpace + 1), "a \nb");
    EXPECT_EQ(wrapper->wrap("", 100), "");
    EXPECT_EQ(wrapper->wrap("enormous", 2), "\nenormous");
    EXPECT_EQ(wrapper->wrap("a b\nc d", 1000), "a b\nc d");
    EXPECT_EQ(wrapper->wrap("a b\nc d", aSpace + 1), "a \nb\nc \nd");
}

TEST(IdGenerator, CountsFromZero) {
    tessel::P<CIdGenerator> ids = tessel::make<CIdGenerator>();
    EXPECT_EQ(ids->next(), 0);
    EXPECT_EQ(ids->next(), 1);
    EXPECT_EQ(ids->next(), 2);
}

TEST(Names, ImageNamesKeepTheirIrregularForms) {
    EXPECT_EQ(std::size(IMAGE_NAMES), 106u);
    std::set<wxString> names;
    for (const wxString* name : IMAGE_NAMES)
        names.insert(*name);
    EXPECT_EQ(names.size(), 106u);
    EXPECT_TRUE(names.count("16_16_frontbutton.png"));
    EXPECT_FALSE(names.count("16x16_frontbutton.png"));
    EXPECT_TRUE(names.count("16x16_Remove (Delete).png"));
    EXPECT_EQ(*IMAGE_NAMES[105], "scrollbar.xml");
    EXPECT_EQ(arrowImageName(1), "arrows_top.png");
    EXPECT_EQ(arrowImageName(4), "");
    EXPECT_EQ(TAG_TRANSPARENT_HIT, "transparent-hit");
}

TEST(PaintContext, CopiesKeepEverythingButTargetAndOwner) {
    wxBitmap a = clearedBitmap(2, 2), b = clearedBitmap(2, 2);
    wxMemoryDC first(a), second(b);
    int owner1 = 0, owner2 = 0;
    CPaintContext context(&first, &owner1);
    EXPECT_TRUE(context.matrix.isZero());
    EXPECT_EQ(context.zoom, 1.0);
    const SPoint mapped = SMatrix::transformPoint(context.matrix, SPoint(5.0, 7.0));
    EXPECT_EQ(mapped.x, 0);
    context.mode = 6;
    context.renderOption = 1;
    context.zoom = 2.5;
    context.redrawDelay = 40;
    context.matrix = SMatrix::scaling(2, 2);
    const CPaintContext copy = context.copyWithTarget(&second, &owner2);
    EXPECT_EQ(copy.dc, &second);
    EXPECT_EQ(copy.owner, &owner2);
    EXPECT_EQ(copy.mode, 6);
    EXPECT_EQ(copy.renderOption, 1);
    EXPECT_EQ(copy.zoom, 2.5);
    EXPECT_EQ(copy.redrawDelay, 40);
    EXPECT_EQ(copy.matrix[0], 2);
}
