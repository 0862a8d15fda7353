#include "wxutil/CDCHelper.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <string>
#include <vector>

using namespace wxutil;

namespace {

// Every character 10 pixels wide, every line 20 high; draws are recorded.
class FixedWidthHelper : public CDCHelper {
public:
    struct Draw {
        std::string text;
        int x, y;
    };
    std::vector<Draw> draws;
    bool partialExtents = true;

protected:
    wxSize getTextExtent(wxDC&, const wxString& text) override { return wxSize(10 * int(text.length()), 20); }
    bool getPartialTextExtents(wxDC&, const wxString& text, wxArrayInt& widths) override {
        if (!partialExtents)
            return false;
        widths.clear();
        for (size_t i = 1; i <= text.length(); ++i)
            widths.push_back(10 * int(i));
        return true;
    }
    void drawLine(wxDC&, const wxString& text, int x, int y) override {
        draws.push_back({text.ToStdString(), x, y});
    }
};

std::string s(const wxString& text) { return text.ToStdString(); }

struct Range {
    int start, length;
    bool secondFont;
};

std::vector<Range> ranges(const CDCStyle& style, const wxFont& second) {
    std::vector<Range> result;
    for (tessel::P<CDCStyleItem> item = style.getFirst(); item; item = item->getNext())
        result.push_back({item->getStart(), item->getLength(), item->getFont() == second});
    return result;
}

} // namespace

TEST(DCHelper, WrapBreaksTooWideWordsByCharactersAndKeepsOwnBreaks) {
    tessel::P<FixedWidthHelper> helper = tessel::make<FixedWidthHelper>();
    struct Case {
        const char* text;
        int maxWidth;
        const char* wrapped;
    } cases[] = {
        {"abcdefghij", 40, "abcd\nefgh\nij"},
        {"one two three", 70, "one\ntwo\nthree"}, // trailing spaces count
        {"one two three", 80, "one two\nthree"},
        {"one\ntwo three", 200, "one\ntwo three"},
        {"one\n\ntwo", 200, "one\n\ntwo"},
        {"aa bbbbbbb cc", 50, "aa\nbbbbb\nbb cc"},
        {"fits   ", 100, "fits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(helper->wrapText(c.text, c.maxWidth, wxNullFont)), c.wrapped) << c.text;
}

TEST(DCHelper, EllipsizeCutsOnlyTheLastLine) {
    tessel::P<FixedWidthHelper> helper = tessel::make<FixedWidthHelper>();
    for (bool partial : {true, false}) {
        helper->partialExtents = partial;
        struct Case {
            const char* text;
            int maxWidth;
            const char* result;
        } cases[] = {
            {"", 50, ""},
            {"   ", 50, ""},
            {"abcd", 40, "abcd"},                  // fits: no dots, although "abcd..." would not
            {"first line\nabcdefgh", 60, "first line\nabc..."},
            {"first line\nabcdefgh", 20, "first line\n"}, // narrower than "..."
            {"abcdefgh", 30, ""},
            {"abcdefgh", 40, "a..."},
            {"abc\n", 100, "abc"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(s(helper->ellipsizeLastLine(c.text, c.maxWidth, wxNullFont)), c.result)
                << c.text << " at " << c.maxWidth << (partial ? " partial" : " whole");
    }
}

TEST(DCHelper, DrawTextStacksLinesAndCentresThem) {
    tessel::P<FixedWidthHelper> helper = tessel::make<FixedWidthHelper>();
    wxDC& dc = helper->getDC();
    EXPECT_EQ(helper->drawText(dc, "ab\n\nabcd\n", 5, 7, wxNullFont, false), wxSize(40, 60));
    ASSERT_EQ(helper->draws.size(), 3u);
    EXPECT_EQ(helper->draws[2].text, "abcd");
    EXPECT_EQ(helper->draws[2].y, 47);
    helper->draws.clear();
    EXPECT_EQ(helper->drawTextCentered(dc, "ab\nabcdefghij", 10, 0, 40, wxNullFont, false), wxSize(100, 40));
    ASSERT_EQ(helper->draws.size(), 2u);
    EXPECT_EQ(helper->draws[0].x, 20);
    EXPECT_EQ(helper->draws[1].x, -20); // wider than the column: starts left of x
    helper->draws.clear();
    EXPECT_EQ(helper->measureText("abc", wxNullFont), wxSize(30, 20));
    EXPECT_TRUE(helper->draws.empty());
    EXPECT_EQ(helper->drawText(dc, "", 0, 0, wxNullFont, false), wxSize(0, 0));
}

TEST(DCHelper, StyleRangesSplitAndMerge) {
    const wxFont first(wxFontInfo(10).FaceName("Sans"));
    const wxFont second(wxFontInfo(14).Bold().FaceName("Serif"));
    tessel::P<CDCStyle> style = tessel::make<CDCStyle>();
    style->setFont(0, 5, first);
    style->setFont(2, 2, second);
    const auto result = ranges(*style, second);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].start, 0);
    EXPECT_EQ(result[0].length, 2);
    EXPECT_EQ(result[1].start, 2);
    EXPECT_EQ(result[1].length, 2);
    EXPECT_EQ(result[2].start, 4);
    EXPECT_EQ(result[2].length, 1);
    EXPECT_EQ(result[3].start, 5);
    EXPECT_EQ(result[3].length, -1);
    EXPECT_TRUE(result[1].secondFont);
    EXPECT_TRUE(style->getFirst()->getFont() == first);
    EXPECT_TRUE(style->getFirst()->getNext()->getNext()->getFont() == first);
    EXPECT_FALSE(style->getFirst()->getNext()->getNext()->getNext()->isFontSet());

    // An exact range merges without a new item.
    const wxFont third(wxFontInfo(20).FaceName("Mono"));
    style->setFont(2, 2, third);
    const auto merged = ranges(*style, third);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_TRUE(merged[1].secondFont);
}

TEST(DCHelper, StyleItemsSpanningARangeEndAreSplit) {
    const wxFont font(wxFontInfo(14).Bold());
    tessel::P<CDCStyle> style = tessel::make<CDCStyle>();
    style->setFont(0, 4, wxFont(wxFontInfo(9)));
    style->setFont(2, 4, font); // runs past the first range's end
    const auto result = ranges(*style, font);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].length, 2);
    EXPECT_EQ(result[1].start, 2);
    EXPECT_EQ(result[1].length, 2);
    EXPECT_TRUE(result[1].secondFont);
    EXPECT_EQ(result[2].start, 4);
    EXPECT_EQ(result[2].length, 2);
    EXPECT_TRUE(result[2].secondFont);
    EXPECT_EQ(result[3].start, 6);
    EXPECT_EQ(result[3].length, -1);

    tessel::P<CDCStyleItem> item = tessel::make<CDCStyleItem>(3, 2);
    EXPECT_TRUE(item->contains(3));
    EXPECT_TRUE(item->contains(5));
    EXPECT_FALSE(item->contains(6));
    EXPECT_FALSE(item->contains(2));
}

TEST(DCHelper, StyledTextDrawsRunByRun) {
    tessel::P<FixedWidthHelper> helper = tessel::make<FixedWidthHelper>();
    tessel::P<CDCStyle> style = tessel::make<CDCStyle>();
    style->setFont(2, 3, wxFont(wxFontInfo(14).Bold()));
    const wxSize size = helper->drawStyledText(helper->getDC(), "abcdefg\nhi", 10, 10, style, false);
    EXPECT_EQ(size, wxSize(70, 40));
    std::vector<std::string> texts;
    for (const auto& draw : helper->draws)
        texts.push_back(draw.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ab", "cde", "fg", "hi"}));
    EXPECT_EQ(helper->draws[1].x, 30);
    EXPECT_EQ(helper->draws[3].x, 10);
    EXPECT_EQ(helper->draws[3].y, 30);
    EXPECT_EQ(helper->drawStyledText(helper->getDC(), "x", 0, 0, nullptr, false), wxSize(0, 0));
}

TEST(DCHelper, RealFontsMeasureOnTheOwnDC) {
    tessel::P<CDCHelper> helper = getDCHelper();
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxSize one = helper->measureText("Hello", font);
    const wxSize two = helper->measureText("Hello\nHello world", font);
    EXPECT_GT(one.x, 0);
    EXPECT_EQ(two.y, 2 * one.y);
    EXPECT_GT(two.x, one.x);
    const wxString wrapped = helper->wrapText("Hello world again", one.x + 2, font);
    EXPECT_EQ(wrapped, "Hello\nworld\nagain");
    // Drawing on a real bitmap leaves ink.
    wxBitmap bitmap(200, 50, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    tessel::P<CDCStyle> style = tessel::make<CDCStyle>();
    style->setFont(0, 2, wxFont(wxFontInfo(16).Bold()));
    helper->drawStyledText(dc, "Hi there", 0, 0, style, false);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    for (int i = 0; i < 200 * 50; ++i)
        dark += image.GetData()[3 * i] < 128;
    EXPECT_GT(dark, 20);
}

TEST(DCHelper, StyledRunDecoratesAndRestoresTheDC) {
    tessel::P<FixedWidthHelper> helper = tessel::make<FixedWidthHelper>();
    wxBitmap bitmap(100, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLUE);
    const int mode = dc.GetBackgroundMode();
    tessel::P<CDCStyleItem> item = tessel::make<CDCStyleItem>(0, -1);
    item->setFlags(CDCStyleItem::UNDERLINE | CDCStyleItem::STRIKE_THROUGH);
    item->setTextColour(*wxGREEN);
    item->setBackgroundColour(*wxBLACK);
    EXPECT_EQ(helper->drawStyledRun(dc, "abc", 5, 5, *item, false), wxSize(30, 20));
    EXPECT_EQ(dc.GetTextForeground(), *wxBLUE);
    EXPECT_EQ(dc.GetBackgroundMode(), mode);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(10, 24), image.GetGreen(10, 24), image.GetBlue(10, 24)), *wxRED); // underline
    EXPECT_EQ(wxColour(image.GetRed(10, 16), image.GetGreen(10, 16), image.GetBlue(10, 16)), *wxRED); // strike
    EXPECT_EQ(wxColour(image.GetRed(10, 10), image.GetGreen(10, 10), image.GetBlue(10, 10)), *wxWHITE);
    EXPECT_EQ(wxColour(image.GetRed(40, 24), image.GetGreen(40, 24), image.GetBlue(40, 24)), *wxWHITE);
}
