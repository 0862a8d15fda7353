#include "subtitle/CSubtitleException.h"
#include "subtitle/srt/CSrtSubtitle.h"
#include "subtitle/srt/CSrtSubtitleParser.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
// libstdc++'s expression engine, the reference of the tag test, warns about its own insides.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <string>
#include <vector>

using namespace subtitle;
using namespace subtitle::srt;

namespace {

std::string utf8(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return {};
    tessel::String u = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(u->getData()), size_t(u->getByteLength()));
}

struct Item {
    double start;
    double end;
    std::string text;
};

class SrtTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/subtitle-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string write(const std::string& name, const std::string& content) {
        const std::string file = folder + "/" + name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    static tessel::P<tessel::IURI> uri(const std::string& file) {
        return tessel::make<tessel::CURI>(tessel::fromUTF8(("file://" + file).c_str()));
    }
    std::vector<Item> parse(const std::string& content, const std::string& name = "x.srt") {
        tessel::P<CSrtSubtitleParser> parser = tessel::make<CSrtSubtitleParser>(*uri(write(name, content)));
        std::vector<Item> items;
        for (const tessel::P<ISubtitle>& item : parser->parseToVector())
            items.push_back({item->getStart(), item->getEnd(), utf8(item->getText())});
        // Both forms give the same items.
        tessel::P<tessel::CArray> array = parser->parse();
        EXPECT_EQ(array->getSize(), int32_t(items.size()));
        for (int32_t i = 0; i < array->getSize() && size_t(i) < items.size(); ++i) {
            ISubtitle* item = dynamic_cast<ISubtitle*>(array->get(i));
            EXPECT_EQ(item->getStart(), items[size_t(i)].start);
            EXPECT_EQ(utf8(item->getText()), items[size_t(i)].text);
        }
        return items;
    }
    std::string failure(const std::string& content, const std::string& name = "x.srt") {
        try {
            parse(content, name);
        } catch (const CSubtitleException& e) {
            EXPECT_EQ(utf8(e.getName()), "CSubtitleException");
            return utf8(e.getMessage());
        }
        return "no failure";
    }

    std::string folder;
};

const char* const kBlock = "1\n00:00:01,500 --> 00:00:04,000\nHello\n\n";

TEST_F(SrtTest, BlocksBecomeTimedItems) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<Item> items;
    };
    const std::vector<Case> cases = {
        {"basic block", kBlock, {{1.5, 4.0, "Hello"}}},
        {"CR LF", "1\r\n00:00:01,500 --> 00:00:04,000\r\nHello\r\n\r\n", {{1.5, 4.0, "Hello"}}},
        {"two text lines", "1\r\n00:00:01,500 --> 00:00:04,000\r\nHello\r\nworld\r\n", {{1.5, 4.0, "Hello\nworld"}}},
        {"several blank lines",
         "1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n\n",
         {{1, 2, "A"}, {3, 4, "B"}}},
        {"index without timestamp", "1\n\n2\n00:00:01,000 --> 00:00:02,000\nB\n", {{-1, -1, ""}, {1, 2, "B"}}},
        {"no blank line at the end", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB",
         {{1, 2, "A"}, {3, 4, "B"}}},
        {"index between spaces", " 12 \n00:00:01,000 --> 00:00:02,000\nA\n", {{1, 2, "A"}}},
        {"milliseconds as written", "1\n00:00:00,5 --> 12:00:00,000\nA\n", {{0.005, 43200, "A"}}},
        {"long hours and more after the end", "1\n123:04:05,006 --> 124:00:00,000 X1:10 X2:20\nA\n",
         {{123 * 3600 + 4 * 60 + 5.006, 124 * 3600, "A"}}},
        {"timestamp only", "7\n00:01:00,000 --> 00:02:00,000\n", {{60, 120, ""}}},
        {"markup", "1\n00:00:01,000 --> 00:00:02,000\n<i>Hello</i> <b>world</b>\n", {{1, 2, "Hello world"}}},
        {"markup over lines", "1\n00:00:01,000 --> 00:00:02,000\n<i>Hello\nworld</i>\n", {{1, 2, "Hello\nworld"}}},
        {"empty file", "", {}},
        {"byte-order mark", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\n\xC3\xA9t\xC3\xA9\n", {{1, 2, "\xC3\xA9t\xC3\xA9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Item> items = parse(c.content);
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_DOUBLE_EQ(items[i].start, c.items[i].start);
            EXPECT_DOUBLE_EQ(items[i].end, c.items[i].end);
            EXPECT_EQ(items[i].text, c.items[i].text);
        }
    }
}

TEST_F(SrtTest, BadLinesNameTheirNumber) {
    struct Case {
        std::string content;
        const char* message;
    };
    const Case cases[] = {
        {"12a\n00:00:01,000 --> 00:00:02,000\n", "could not parse index in line 1 "},
        {"1\n00:00:01.500 --> 00:00:04,000\n", "could not parse timestamp in line 2 "},
        {"1\n00:00:01,500 -> 00:00:04,000\n", "could not parse timestamp in line 2 "},
        {"1\n00:00:01,500 --> 00:00:04\n", "could not parse timestamp in line 2 "},
        {"1\n 00:00:01,500 --> 00:00:04,000\n", "could not parse timestamp in line 2 "},
        {"1\n99999999999:00:01,500 --> 00:00:04,000\n", "could not parse timestamp in line 2 "},
        {std::string(kBlock) + "-2\n", "could not parse index in line 5 "},
        {std::string(kBlock) + "   \n", "could not parse index in line 5 "},
        {std::string(kBlock) + "99999999999\n", "could not parse index in line 5 "},
        {std::string(kBlock) + "2\nHello\n", "could not parse timestamp in line 6 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(failure(c.content), c.message);
    }
}

TEST_F(SrtTest, OnlySrtFilesAreRead) {
    EXPECT_EQ(parse(kBlock, "MOVIE.SRT").size(), 1u);
    // Refused before reading: the file does not even exist.
    tessel::P<CSrtSubtitleParser> parser = tessel::make<CSrtSubtitleParser>(*uri(folder + "/movie.txt"));
    try {
        parser->parse();
        FAIL();
    } catch (const CSubtitleException& e) {
        EXPECT_EQ(utf8(e.getMessage()), "uri has not the srt extension");
    }
    // A missing subtitle file is the base library's error.
    parser = tessel::make<CSrtSubtitleParser>(*uri(folder + "/missing.srt"));
    try {
        parser->parseToVector();
        FAIL();
    } catch (const CSubtitleException&) {
        FAIL() << "parse error for a missing file";
    } catch (const tessel::CException&) {
    }
}

TEST_F(SrtTest, LongLinesParse) {
    std::string line(100000, 'x');
    line.replace(500, 3, "<i>");
    line.replace(90000, 4, "</i>");
    const std::vector<Item> items = parse("1\n00:00:01,000 --> 00:00:02,000\n" + line + "\n");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text.size(), 100000u - 7);
    EXPECT_EQ(items[0].text.find('<'), std::string::npos);
}

TEST(SubtitleExceptionTest, EmptyMessagesAreUnspecified) {
    EXPECT_EQ(utf8(CSubtitleException().getMessage()), "Unspecified error");
    EXPECT_EQ(utf8(CSubtitleException(u"").getMessage()), "Unspecified error");
    const CSubtitleException error(u"could not parse index in line 3 ");
    tessel::P<tessel::CException> copy = error.clone();
    ASSERT_TRUE(dynamic_cast<CSubtitleException*>(copy.get()));
    EXPECT_EQ(utf8(copy->getName()), "CSubtitleException");
    EXPECT_EQ(utf8(copy->getMessage()), "could not parse index in line 3 ");
}

// The stripping gives what the whole-line expression gives, pass by pass.
TEST(StripTagsTest, MatchesTheExpressionPassByPass) {
    const std::regex expression("(.*)<.*>(.*)<\\/.*>(.*)");
    auto byExpression = [&](std::string text) {
        std::smatch match;
        while (std::regex_match(text, match, expression))
            text = match[1].str() + match[2].str() + match[3].str();
        return text;
    };
    const char* const samples[] = {
        "<i>Hello</i> <b>world</b>",
        "Hello",
        "<i><b>nested</b></i>",
        "a < b > c",
        "a </ b > c",
        "<font color=\"#ff0000\">red</font> and <u>under</u>",
        "<i>open only",
        "close only</i>",
        "<></>",
        "x<y>z</w>v<q>",
        ">><<//>><</",
        "<i>one\\ntwo</i>",
        "<b>a</b><b>b</b><b>c</b>",
        "</i>text<i>",
        "<<i>>x<</i>>",
    };
    for (const char* sample : samples) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(CSrtSubtitle::stripTags(sample), byExpression(sample));
    }
    // A pseudo-random mix of the characters that matter.
    uint32_t seed = 12345;
    const char alphabet[] = "<>/ab";
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int length = int(seed % 14);
        for (int j = 0; j < length; ++j) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % 5];
        }
        seed = seed * 1103515245u + 12345u;
        ASSERT_EQ(CSrtSubtitle::stripTags(text), byExpression(text)) << text;
    }
}

// ffmpeg reads the same file to the same times.
TEST_F(SrtTest, TimesAgreeWithFfmpeg) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg missing";
    const std::string content = "1\n00:00:01,500 --> 00:00:04,000\nHello\n\n"
                                "2\n00:01:02,250 --> 00:01:05,990\n<i>Two</i>\nlines\n\n"
                                "3\n01:02:03,450 --> 01:02:04,000\nThree\n\n"
                                "4\n09:59:58,000 --> 09:59:59,010\nFour\n";
    const std::string file = write("times.srt", content);
    const std::string ass = folder + "/times.ass";
    ASSERT_EQ(std::system(("ffmpeg -v error -y -i '" + file + "' '" + ass + "'").c_str()), 0);
    std::ifstream in(ass);
    std::vector<std::pair<double, double>> expected;
    std::string line;
    while (std::getline(in, line)) {
        int layer = 0, h1 = 0, m1 = 0, s1 = 0, c1 = 0, h2 = 0, m2 = 0, s2 = 0, c2 = 0;
        if (std::sscanf(line.c_str(), "Dialogue: %d,%d:%d:%d.%d,%d:%d:%d.%d", &layer, &h1, &m1, &s1, &c1, &h2, &m2, &s2,
                        &c2) == 9)
            expected.push_back({h1 * 3600 + m1 * 60 + s1 + c1 / 100.0, h2 * 3600 + m2 * 60 + s2 + c2 / 100.0});
    }
    const std::vector<Item> items = parse(content);
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i].start, expected[i].first, 0.0051) << i;
        EXPECT_NEAR(items[i].end, expected[i].second, 0.0051) << i;
    }
    EXPECT_EQ(items[1].text, "Two\nlines");
}

} // namespace
