#include "GraphicsTestSupport.h"

#include "graphics/TEffectDC.h"
#include "graphics/TEffectGraphicsContext.h"

#include <gtest/gtest.h>
#include <wx/rawbmp.h>

using namespace graphics;
using graphicstest::clearedBitmap;
using graphicstest::pixel;

namespace {

using BitmapDC = TEffectDC<wxMemoryDC, wxBitmap&>;
using GCMemoryDC = TEffectDC<wxGCDC, wxMemoryDC&>;

wxImage imageOf(const wxBitmap& bitmap) {
    return bitmap.ConvertToImage();
}

// Counts the pixels that are not black.
int inkedPixels(const wxImage& image) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) || image.GetGreen(x, y) || image.GetBlue(x, y))
                ++count;
    return count;
}

wxFont testFont() {
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
}

} // namespace

TEST(EffectDC, GreyscaleTurnsBrushesPensAndTextGrey) {
    EXPECT_EQ(toGreyscale(wxColour(255, 0, 0), 0.299, 0.587, 0.114, 255), wxColour(76, 76, 76));
    EXPECT_EQ(toGreyscale(wxColour(0, 255, 0), 0.299, 0.587, 0.114, 255), wxColour(150, 150, 150));
    EXPECT_EQ(toGreyscale(wxColour(255, 255, 255), 0.299, 0.587, 0.114, 255), wxColour(255, 255, 255));
    const struct {
        wxColour in;
        unsigned char grey;
    } cases[] = {{wxColour(255, 0, 0), 76}, {wxColour(0, 255, 0), 150}, {wxColour(255, 255, 255), 255}};
    for (const auto& c : cases) {
        wxBitmap bitmap = clearedBitmap(20, 20);
        {
            BitmapDC dc(bitmap);
            dc.setGreyscale(true);
            dc.SetBrush(wxBrush(c.in));
            dc.SetPen(wxPen(c.in));
            dc.DrawRectangle(0, 0, 20, 20);
            dc.SetTextForeground(c.in);
            EXPECT_EQ(dc.GetTextForeground(), wxColour(c.grey, c.grey, c.grey));
        }
        EXPECT_EQ(pixel(imageOf(bitmap), 10, 10), wxColour(c.grey, c.grey, c.grey));
    }
}

TEST(EffectDC, TextColoursAreOpaqueAndMaskModeIsWhite) {
    wxBitmap bitmap = clearedBitmap(10, 10);
    BitmapDC dc(bitmap);
    dc.SetTextForeground(wxColour(10, 20, 30, 128));
    EXPECT_EQ(dc.GetTextForeground(), wxColour(10, 20, 30, 255));
    dc.setMaskMode(true);
    EXPECT_EQ(dc.GetTextForeground(), wxColour(255, 255, 255));
    dc.SetTextForeground(*wxRED);
    EXPECT_EQ(dc.GetTextForeground(), wxColour(255, 255, 255));
    dc.SetPen(wxPen(*wxRED, 3, wxPENSTYLE_DOT));
    EXPECT_EQ(dc.getPen().GetColour(), wxColour(255, 255, 255));
    EXPECT_EQ(dc.getPen().GetWidth(), 3);
    EXPECT_EQ(dc.getPen().GetStyle(), wxPENSTYLE_DOT);
    dc.setMaskMode(false); // the white stays until replaced
    EXPECT_EQ(dc.getBrush().GetColour(), wxColour(255, 255, 255));
}

// The three ways a bitmap becomes its silhouette in mask mode: by its mask colour, by
// its alpha, or as a plain white rectangle.
TEST(EffectDC, MaskModeDrawsBitmapSilhouettes) {
    wxBitmap plain = clearedBitmap(6, 4, *wxBLACK);

    wxImage masked(4, 4);
    masked.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 255);
    masked.SetRGB(wxRect(0, 0, 2, 4), 255, 0, 255);
    masked.SetMaskColour(255, 0, 255);

    wxImage translucent(4, 4);
    translucent.InitAlpha();
    translucent.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            translucent.SetAlpha(x, y, x < 2 ? 0 : 255);

    wxBitmap target = clearedBitmap(40, 20, wxColour(40, 40, 40));
    {
        BitmapDC dc(target);
        dc.setMaskMode(true);
        wxDC& plainDC = dc; // drawing through a plain wxDC reaches the effects
        plainDC.DrawBitmap(plain, 2, 2, true);
        plainDC.DrawBitmap(wxBitmap(masked), 12, 2, true);
        plainDC.DrawBitmap(wxBitmap(translucent), 22, 2, true);
    }
    const wxImage result = imageOf(target);
    EXPECT_EQ(pixel(result, 2, 2), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(result, 6, 4), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(result, 8, 2), wxColour(40, 40, 40));
    EXPECT_EQ(pixel(result, 12, 3).GetAsString(), wxColour(0, 0, 0).GetAsString()); // the mask colour
    EXPECT_EQ(pixel(result, 14, 3), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(result, 22, 3), wxColour(40, 40, 40)); // transparent stays transparent
    EXPECT_EQ(pixel(result, 24, 3), wxColour(255, 255, 255));
}

TEST(EffectDC, OutsideMaskModeBitmapsAreDrawnUnchanged) {
    wxBitmap source = clearedBitmap(4, 4, wxColour(0, 0, 200));
    wxBitmap target = clearedBitmap(10, 10);
    {
        BitmapDC dc(target);
        static_cast<wxDC&>(dc).DrawBitmap(source, 3, 3, false);
    }
    EXPECT_EQ(pixel(imageOf(target), 4, 4), wxColour(0, 0, 200));
}

TEST(EffectDC, LockedBrushSurvivesSetBrushAndMaskMode) {
    wxBitmap target = clearedBitmap(20, 20);
    {
        BitmapDC dc(target);
        const wxBrush red(*wxRED);
        dc.lockBrush(&red);
        EXPECT_TRUE(dc.isBrushLocked());
        wxDC& plain = dc;
        plain.SetBrush(*wxBLUE_BRUSH);
        dc.setMaskMode(true);
        EXPECT_EQ(dc.getBrush().GetColour(), *wxRED);
        plain.SetPen(*wxTRANSPARENT_PEN);
        plain.DrawRectangle(0, 0, 20, 20);
        dc.lockBrush(nullptr);
        EXPECT_FALSE(dc.isBrushLocked());
        EXPECT_EQ(dc.getBrush().GetColour(), *wxRED); // unlocking keeps the brush
        const wxPen green(*wxGREEN, 2);
        dc.lockPen(&green);
        plain.SetPen(*wxBLACK_PEN);
        EXPECT_EQ(dc.getPen().GetColour(), *wxGREEN);
    }
    EXPECT_EQ(pixel(imageOf(target), 10, 10), wxColour(255, 0, 0));
}

// The graphics-context instance over a memory DC carries the same effects.
TEST(EffectDC, GraphicsContextInstanceOverAMemoryDC) {
    wxBitmap target = clearedBitmap(20, 20);
    {
        wxMemoryDC memory(target);
        GCMemoryDC dc(memory);
        EXPECT_FALSE(dc.isMaskMode());
        dc.setGreyscale(true);
        wxDC& plain = dc;
        plain.SetBrush(wxBrush(wxColour(0, 255, 0)));
        plain.SetPen(*wxTRANSPARENT_PEN);
        plain.DrawRectangle(0, 0, 10, 20);
        dc.setGreyscale(false);
        dc.setMaskMode(true);
        plain.DrawBitmap(clearedBitmap(5, 5), 12, 2, false);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(pixel(image, 5, 10), wxColour(150, 150, 150));
    EXPECT_EQ(pixel(image, 14, 4), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(image, 14, 12), wxColour(0, 0, 0));
}

TEST(EffectDC, FontCachingReachesTheToolkitOnce) {
    wxBitmap target = clearedBitmap(10, 10);
    BitmapDC dc(target);
    wxDC& plain = dc;
    const int before = dc.getAppliedFontCount();
    plain.SetFont(testFont());
    plain.SetFont(testFont());
    EXPECT_EQ(dc.getAppliedFontCount(), before + 2);
    dc.setFontCaching(true);
    EXPECT_TRUE(dc.isFontCaching());
    plain.SetFont(testFont()); // the current font: nothing to do
    plain.SetFont(*wxITALIC_FONT);
    plain.SetFont(*wxITALIC_FONT);
    EXPECT_EQ(dc.getAppliedFontCount(), before + 3);
}

TEST(EffectDC, TextLinesSkipEmptyLines) {
    wxBitmap withGap = clearedBitmap(60, 60);
    wxBitmap withoutGap = clearedBitmap(60, 60);
    for (auto [bitmap, text] : {std::pair{&withGap, "A\n\nB\n"}, std::pair{&withoutGap, "A\nB"}}) {
        BitmapDC dc(*bitmap);
        dc.SetFont(testFont());
        dc.SetTextForeground(*wxWHITE);
        drawTextLines(dc, text, 2, 2);
    }
    const wxImage a = imageOf(withGap), b = imageOf(withoutGap);
    EXPECT_GT(inkedPixels(a), 0);
    EXPECT_EQ(memcmp(a.GetData(), b.GetData(), size_t(60 * 60 * 3)), 0);
}

TEST(EffectDC, HaloSurroundsTheText) {
    wxBitmap plainText = clearedBitmap(60, 40);
    wxBitmap halo = clearedBitmap(60, 40);
    {
        BitmapDC dc(plainText);
        dc.SetFont(testFont());
        dc.SetTextForeground(*wxWHITE);
        drawTextLines(dc, "Hi", 10, 10);
    }
    {
        BitmapDC dc(halo);
        dc.SetFont(testFont());
        dc.drawTextWithHalo("Hi", 10, 10, *wxWHITE, wxColour(0, 0, 255));
    }
    const wxImage a = imageOf(plainText), b = imageOf(halo);
    int blueOnly = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (b.GetBlue(x, y) == 255 && b.GetRed(x, y) == 0 && a.GetRed(x, y) == 0)
                ++blueOnly;
    EXPECT_GT(blueOnly, 20);
    EXPECT_EQ(b.GetRed(10 + 3, 10 + 3) > 0, a.GetRed(13, 13) > 0);
}

// In mask mode the graphics context draws a plain bitmap as a white rectangle one pixel
// up and to the left.
TEST(EffectGraphicsContext, MaskModeRectangleStartsOnePixelEarlier) {
    wxBitmap target = clearedBitmap(20, 20);
    {
        wxMemoryDC memory(target);
        GCMemoryDC dc(memory);
        dc.setMaskMode(true);
        tessel::P<TEffectGraphicsContext> gc = dc.createGraphicsContext();
        EXPECT_TRUE(gc->maskMode);
        gc->DrawBitmap(clearedBitmap(4, 4), 5, 5, 4, 4);
        gc->DrawBitmap(wxNullBitmap, 0, 0, 4, 4);
    }
    const wxImage result = imageOf(target);
    EXPECT_EQ(pixel(result, 4, 6), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(result, 6, 4), wxColour(255, 255, 255));
    EXPECT_LT(result.GetRed(9, 6), 64);
    EXPECT_EQ(pixel(result, 1, 1), wxColour(0, 0, 0));
}

TEST(EffectGraphicsContext, MaskModeKeepsAlphaAndTextIsOpaque) {
    wxImage translucent(2, 1);
    translucent.InitAlpha();
    translucent.SetRGB(0, 0, 255, 0, 0);
    translucent.SetRGB(1, 0, 255, 0, 0);
    translucent.SetAlpha(0, 0, 0);
    translucent.SetAlpha(1, 0, 128);
    wxBitmap target = clearedBitmap(10, 10);
    {
        wxMemoryDC memory(target);
        GCMemoryDC dc(memory);
        dc.setMaskMode(true);
        tessel::P<TEffectGraphicsContext> gc = dc.createGraphicsContext();
        gc->DrawBitmap(wxBitmap(translucent), 2, 2, 2, 1);
        gc->SetFont(*wxNORMAL_FONT, wxColour(255, 0, 0, 128));
    }
    const wxImage result = imageOf(target);
    EXPECT_EQ(pixel(result, 2, 2), wxColour(0, 0, 0));
    EXPECT_NEAR(result.GetRed(3, 2), 128, 2);
    EXPECT_NEAR(result.GetBlue(3, 2), 128, 2);
}

TEST(CircularText, RadiusBelowFifteenDrawsNothing) {
    wxBitmap target = clearedBitmap(100, 100);
    CircularTextState state;
    {
        BitmapDC dc(target);
        dc.SetFont(testFont());
        dc.SetTextForeground(*wxWHITE);
        state = dc.drawCircularTextStep("Hello", 50, 50, 14.9, 0, 0, 0);
        EXPECT_TRUE(state.finished);
        EXPECT_EQ(state.radius, 14.9);
    }
    EXPECT_EQ(inkedPixels(imageOf(target)), 0);
    {
        BitmapDC dc(target);
        dc.SetFont(testFont());
        dc.SetTextForeground(*wxWHITE);
        dc.drawCircularTextStep("Hello", 50, 50, 15, 0, 0, 0);
    }
    EXPECT_GT(inkedPixels(imageOf(target)), 0);
}

TEST(CircularText, DrawTextThroughAPlainDCContinuesAlongTheCircle) {
    wxBitmap target = clearedBitmap(200, 200);
    BitmapDC dc(target);
    dc.SetFont(testFont());
    dc.SetTextForeground(*wxWHITE);
    dc.setCircleCentre(SPoint(100.0, 100.0));
    dc.setCircleRadius(80);
    dc.setCircleAngle(0);
    dc.setCircularText(true, 0);
    wxDC& plain = dc;
    plain.DrawText("abc", 0, 0);
    const double afterFirst = dc.getCircleAngle();
    EXPECT_GT(afterFirst, 0);
    plain.DrawText("def", 0, 0);
    EXPECT_GT(dc.getCircleAngle(), afterFirst);
    EXPECT_EQ(dc.getCircleRadius(), 80); // not yet a full turn
}

TEST(CircularText, PastMostOfATurnItContinuesInsideAndFinallyFinishes) {
    wxBitmap target = clearedBitmap(200, 200);
    BitmapDC dc(target);
    dc.SetFont(testFont());
    const int height = dc.GetTextExtent("W").GetHeight();
    dc.setCircularText(false, 0);
    // Clockwise (direction 0): the line height is the caller's.
    CircularTextState state = dc.drawCircularTextStep(wxString('W', 20), 100, 100, 40, 0, 0, 0);
    EXPECT_FALSE(state.finished);
    EXPECT_LT(state.radius, 40);
    EXPECT_EQ(std::fmod(40 - state.radius, height), 0);
    EXPECT_LT(std::fabs(state.arcPosition), 6.126105674500097);

    state = dc.drawCircularTextStep(wxString('W', 2000), 100, 100, 40, 0, 0, 0);
    EXPECT_TRUE(state.finished);
    EXPECT_GT(state.radius, 0);

    dc.setCircleCentre(SPoint(100.0, 100.0));
    dc.setCircleRadius(20);
    dc.setCircularText(true, 0);
    static_cast<wxDC&>(dc).DrawText(wxString('W', 2000), 0, 0);
    EXPECT_TRUE(dc.isCircularTextFinished());
    const double angle = dc.getCircleAngle();
    static_cast<wxDC&>(dc).DrawText("more", 0, 0);
    EXPECT_EQ(dc.getCircleAngle(), angle);
}

TEST(CircularText, RightToLeftRunsAreReversed) {
    const wxString alef = wxString::FromUTF8("\xd7\x90"), bet = wxString::FromUTF8("\xd7\x91");
    EXPECT_EQ(reorderRightToLeft("abc" + alef + bet + "d"), "abc" + bet + alef + "d");
    const wxString arabic = wxString::FromUTF8("\xd8\xa8\xd8\xaa");
    EXPECT_EQ(reorderRightToLeft(arabic + " 12"), wxString::FromUTF8("\xd8\xaa\xd8\xa8") + " 12");
    // Far beyond any fixed buffer: every run is reordered, the last one too.
    wxString longText, expected;
    for (int i = 0; i < 500; ++i) {
        longText += alef + bet + "x ";
        expected += bet + alef + "x ";
    }
    ASSERT_EQ(longText.length(), 2000u);
    EXPECT_EQ(reorderRightToLeft(longText), expected);
}

// Mask text has hard edges; ordinary text is antialiased.
TEST(EffectDC, MaskModeTextHasNoGreyEdges) {
    auto greyPixels = [](bool mask) {
        wxBitmap target = clearedBitmap(80, 40);
        {
            TEffectDC<wxMemoryDC, wxBitmap&> dc(target);
            dc.SetFont(testFont());
            dc.SetTextForeground(*wxWHITE);
            dc.setMaskMode(mask);
            static_cast<wxDC&>(dc).DrawText("Sow", 5, 5);
        }
        const wxImage image = target.ConvertToImage();
        int grey = 0, white = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const int v = image.GetRed(x, y);
                grey += v > 0 && v < 255;
                white += v == 255;
            }
        EXPECT_GT(white, 20);
        return grey;
    };
    EXPECT_GT(greyPixels(false), 0);
    EXPECT_EQ(greyPixels(true), 0);
}
