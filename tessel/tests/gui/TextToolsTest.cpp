#include "FixedWidthFont.h"

#include "tessel/CException.h"
#include "tessel/gui/CTextTools.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

struct TextRun {
    int32_t start;
    int32_t length;
    P<IFont> font;
};

class RunIterator : public CObject, public virtual ITextRunIterator {
public:
    explicit RunIterator(std::vector<TextRun> runs) : m_runs(std::move(runs)) {}
    bool next() override { return ++m_index < m_runs.size(); }
    int32_t getStart() override { return m_runs[m_index].start; }
    int32_t getLength() override { return m_runs[m_index].length; }
    P<IFont> getFont() override { return m_runs[m_index].font; }

private:
    std::vector<TextRun> m_runs;
    size_t m_index = size_t(-1);
};

class RunList : public CObject, public virtual ITextRunList {
public:
    explicit RunList(std::vector<TextRun> runs) : runs(std::move(runs)) {}
    bool isEmpty() override { return runs.empty(); }
    P<ITextRunIterator> iterate() override { return make<RunIterator>(runs); }
    std::vector<TextRun> runs;
};

// Runs over the whole text, cut to each line asked for.
class RunSource : public CObject, public virtual ITextRunSource {
public:
    explicit RunSource(std::vector<TextRun> runs) : m_runs(std::move(runs)) {}
    P<ITextRunList> getRuns(int32_t start, int32_t end) override {
        std::vector<TextRun> cut;
        for (const TextRun& run : m_runs) {
            const int32_t from = std::max(run.start, start);
            const int32_t to = std::min(run.start + run.length, end);
            if (from < to)
                cut.push_back({from - start, to - from, run.font});
        }
        return make<RunList>(cut);
    }

private:
    std::vector<TextRun> m_runs;
};

class TextToolsTest : public ::testing::Test {
protected:
    TextToolsTest() { surface->setFont(font.get()); }

    std::vector<std::u16string> lines(const String& text, int32_t maxWidth, ITextRunSource* runs = nullptr) {
        std::vector<std::u16string> out;
        IString::Position position = IString::START;
        while (position.index != -1)
            out.push_back(charsOf(tools->nextLine(text, runs, position, maxWidth)));
        return out;
    }

    P<FixedWidthFont> font = make<FixedWidthFont>();      // 8 wide, ascent 8, descent 2, leading 1
    P<FixedWidthFont> tall = make<FixedWidthFont>(10, 12, 1, 0);
    P<MeasuringDraw> surface = make<MeasuringDraw>();
    P<CTextTools> tools = make<CTextTools>(surface.get());
};

TEST_F(TextToolsTest, EmptyTextIsOneLineOfTheFontsHeight) {
    const struct {
        double spacing;
        int32_t height;
    } cases[] = {{1.0, 11}, {1.5, 17}, {2.0, 22}, {0.5, 6}};
    for (const auto& c : cases) {
        int32_t widest = -1;
        int32_t height = -1;
        EXPECT_EQ(tools->measureText(u"", nullptr, 100, c.spacing, &widest, &height), 1) << c.spacing;
        EXPECT_EQ(widest, 0);
        EXPECT_EQ(height, c.height) << c.spacing;
        EXPECT_EQ(tools->measureTextHeight(u"", nullptr, 100, c.spacing), c.height);
    }
}

TEST_F(TextToolsTest, WrapsAtBreakCharacters) {
    const struct {
        const char16_t* text;
        int32_t maxWidth;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"A\r\nB", 100, {u"A", u"", u"B"}},
        {u"A\nB", 100, {u"A", u"B"}},
        {u"A\n", 100, {u"A", u""}},
        {u"one two three", 56, {u"one two", u"three"}},
        {u"one two three", 55, {u"one", u"two", u"three"}},
        {u"a verylongword b", 40, {u"a", u"verylongword", u"b"}},
        {u"verylongword", 40, {u"verylongword"}},
        {u"AB  C", 16, {u"AB", u" C"}},
        {u"A\tB", 8, {u"A", u"B"}},
        {u"", 100, {u""}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines(cases[i].text, cases[i].maxWidth), cases[i].lines) << "case " << i;
}

TEST_F(TextToolsTest, OverWideWordCountsAsWidestLine) {
    int32_t widest = 0;
    int32_t height = 0;
    EXPECT_EQ(tools->measureText(u"a verylongword b", nullptr, 40, 1.0, &widest, &height), 3);
    EXPECT_EQ(widest, 96);
    EXPECT_EQ(height, 33);
}

TEST_F(TextToolsTest, NextLineAtTheEndGivesTheNullString) {
    P<ITextRunList> runs = make<RunList>(std::vector<TextRun>{{0, 1, nullptr}});
    int32_t width = 5;
    IString::Position position = IString::END;
    const String line = tools->nextLine(u"text", nullptr, position, 100, &runs, &width);
    EXPECT_TRUE(line->isNull());
    EXPECT_EQ(width, 0);
    EXPECT_EQ(runs, nullptr);
}

TEST_F(TextToolsTest, NoWidthGivesOneLineWithoutMeasuringTheText) {
    for (int32_t width : {0, -5}) {
        surface->measured.clear();
        int32_t widest = -1;
        int32_t height = -1;
        EXPECT_EQ(tools->measureText(u"some long text", nullptr, width, 1.5, &widest, &height), 1);
        EXPECT_EQ(widest, 0);
        EXPECT_EQ(height, 11); // the spacing is not applied
        EXPECT_EQ(surface->measured, std::vector<std::u16string>{u""});
    }
}

TEST_F(TextToolsTest, SpacingRoundsEachLine) {
    int32_t height = 0;
    // 11 x 1.5 rounds to 17 on each line: 51, where rounding the total would give 50.
    EXPECT_EQ(tools->measureText(u"A B C", nullptr, 8, 1.5, nullptr, &height), 3);
    EXPECT_EQ(height, 51);
}

TEST_F(TextToolsTest, VerticalAlignmentUsesSingleSpacing) {
    tools->drawText(surface.get(), {0, 0, 8, 100}, u"A B C", nullptr, 1.5, 0.0, 1.0, false);
    ASSERT_EQ(surface->drawn.size(), 3u);
    // The block is 33 high at spacing 1.0, so it starts at 67; lines then advance by 17.
    EXPECT_EQ(surface->drawn[0].rect, (CRect{0, 67, 8, 100}));
    EXPECT_EQ(surface->drawn[1].rect, (CRect{0, 84, 8, 100}));
    EXPECT_EQ(surface->drawn[2].rect, (CRect{0, 101, 8, 100}));
}

TEST_F(TextToolsTest, LinesWithoutRunsAreAlignedByTheTarget) {
    P<MeasuringDraw> target = make<MeasuringDraw>();
    P<FixedWidthFont> targetFont = make<FixedWidthFont>(5, 5, 1, 0);
    target->setFont(targetFont.get());
    tools->drawText(target.get(), {10, 20, 60, 40}, u"one two three", nullptr, 1.0, 0.5, 0.0, false);
    ASSERT_EQ(target->drawn.size(), 2u);
    EXPECT_EQ(target->drawn[0].text, u"one two");
    EXPECT_EQ(target->drawn[0].operation, "drawTextAligned");
    EXPECT_EQ(target->drawn[0].rect, (CRect{10, 20, 60, 40}));
    EXPECT_EQ(target->drawn[0].horizontal, 0.5);
    EXPECT_EQ(target->drawn[0].vertical, 0.0);
    EXPECT_FALSE(target->drawn[0].clip);
    EXPECT_EQ(target->drawn[1].text, u"three");
    EXPECT_EQ(target->drawn[1].rect, (CRect{10, 31, 60, 40}));
    // Drawn in the measuring surface's font, and the target's own font put back.
    EXPECT_EQ(target->drawn[0].font, font.get());
    EXPECT_EQ(target->getFont().get(), targetFont.get());
    EXPECT_TRUE(target->clipLog.empty());
}

TEST_F(TextToolsTest, RunsInTwoFontsAddWidthsAndTakeTheLargestMetrics) {
    P<ITextRunList> runs = make<RunList>(std::vector<TextRun>{{0, 2, nullptr}, {2, 2, tall}});
    int32_t ascent = 0;
    int32_t descent = 0;
    EXPECT_EQ(tools->measureLine(u"AAbb", runs.get(), &ascent, &descent), (CSize{36, 15}));
    EXPECT_EQ(ascent, 12);    // the tall font's
    EXPECT_EQ(descent, 3);    // the surface font's descent plus leading
    EXPECT_EQ(surface->getFont().get(), font.get());
    EXPECT_EQ(surface->measured, (std::vector<std::u16string>{u"AA", u"bb"}));
}

TEST_F(TextToolsTest, EmptyRunListMeasuresInTheCurrentFont) {
    P<ITextRunList> runs = make<RunList>(std::vector<TextRun>{});
    int32_t ascent = 0;
    int32_t descent = 0;
    EXPECT_EQ(tools->measureLine(u"AAbb", runs.get(), &ascent, &descent), (CSize{32, 11}));
    EXPECT_EQ(ascent, 8);
    EXPECT_EQ(descent, 3);
}

TEST_F(TextToolsTest, RunOutsideTheLineIsRefused) {
    P<ITextRunList> runs = make<RunList>(std::vector<TextRun>{{2, 5, nullptr}});
    EXPECT_THROW(tools->measureLine(u"AAbb", runs.get()), CInvalidArgError);
}

TEST_F(TextToolsTest, LineMetricsComeFromTheLastCandidate) {
    P<RunSource> source = make<RunSource>(std::vector<TextRun>{{0, 3, nullptr}, {3, 2, tall}});
    IString::Position position = IString::START;
    P<ITextRunList> runs;
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    // "AA" (16) fits, "AA bb" (44) does not: the line is "AA", measured with the tall run.
    const String line = tools->nextLine(u"AA bb", source.get(), position, 30, &runs, &width, &ascent, &descent);
    EXPECT_EQ(charsOf(line), u"AA");
    EXPECT_EQ(width, 16);
    EXPECT_EQ(ascent, 12);
    EXPECT_EQ(descent, 3);
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(dynamic_cast<RunList*>(runs.get())->runs.size(), 1u);
    EXPECT_EQ(dynamic_cast<RunList*>(runs.get())->runs[0].length, 2);
    EXPECT_EQ(position.index, 3);
    EXPECT_EQ(lines(u"AA bb", 30, source.get()), (std::vector<std::u16string>{u"AA", u"bb"}));
}

TEST_F(TextToolsTest, RunsAreDrawnOneByOneInTheirFonts) {
    P<RunSource> source = make<RunSource>(std::vector<TextRun>{{0, 3, nullptr}, {3, 2, tall}});
    P<MeasuringDraw> target = make<MeasuringDraw>();
    P<FixedWidthFont> targetFont = make<FixedWidthFont>(5, 5, 1, 0);
    target->setFont(targetFont.get());
    tools->drawText(target.get(), {10, 20, 100, 50}, u"AA bb", source.get(), 1.0, 0.5, 0.0, true);
    ASSERT_EQ(target->drawn.size(), 2u);
    // Line width 24 + 20 = 44, so x = 10 + 28; the second run follows at the target's
    // width of the first part in the measuring surface's font.
    EXPECT_EQ(target->drawn[0].operation, "drawText");
    EXPECT_EQ(target->drawn[0].text, u"AA ");
    EXPECT_EQ(target->drawn[0].rect, (CRect{38, 20, 0, 0}));
    EXPECT_EQ(target->drawn[0].font, font.get());
    EXPECT_EQ(target->drawn[1].text, u"bb");
    EXPECT_EQ(target->drawn[1].rect, (CRect{62, 20, 0, 0}));
    EXPECT_EQ(target->drawn[1].font, tall.get());
    EXPECT_EQ(target->getFont().get(), targetFont.get());
    EXPECT_EQ(target->clipLog, (std::vector<std::string>{"push 10,20,100,50", "pop"}));
}

TEST_F(TextToolsTest, FailedDrawingPutsFontAndClipBack) {
    P<MeasuringDraw> target = make<MeasuringDraw>();
    P<FixedWidthFont> targetFont = make<FixedWidthFont>(5, 5, 1, 0);
    target->setFont(targetFont.get());
    target->failOnDraw = true;
    EXPECT_THROW(tools->drawText(target.get(), {0, 0, 50, 50}, u"text", nullptr, 1.0, 0, 0, true), CError);
    EXPECT_EQ(target->getFont().get(), targetFont.get());
    EXPECT_EQ(target->clipLog, (std::vector<std::string>{"push 0,0,50,50", "pop"}));

    target->clipLog.clear();
    EXPECT_THROW(tools->drawText(target.get(), {0, 0, 50, 50}, u"text", nullptr, 1.0, 0, 0, false), CError);
    EXPECT_EQ(target->getFont().get(), targetFont.get());
    EXPECT_TRUE(target->clipLog.empty());
}

TEST_F(TextToolsTest, MissingSurfaceIsRefused) {
    EXPECT_THROW(make<CTextTools>(nullptr), CInvalidArgError);
    EXPECT_THROW(tools->drawText(nullptr, {0, 0, 5, 5}, u"x", nullptr, 1.0, 0, 0, false), CInvalidArgError);
}

} // namespace
