#include "CoreTestText.h"
#include "ScanningTestText.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace tessel;
using namespace scanning;

namespace {

using Position = IString::Position;

// The tokens of a whole split, each with the separator index reported after it.
std::vector<std::pair<std::string, int32_t>> splitAll(const String& text, const TextList<String>& separators,
                                                      bool noCase = false) {
    std::vector<std::pair<std::string, int32_t>> tokens;
    Position pos = IString::START;
    for (int guard = 0; guard < 100; ++guard) {
        int32_t which = 99;
        P<IString> token = noCase ? text->nextTokenOfNoCase(separators, pos, &which)
                                  : text->nextTokenOf(separators, pos, &which);
        if (!token) {
            EXPECT_EQ(which, -1);
            return tokens;
        }
        tokens.emplace_back(textOf(String(token)), which);
    }
    ADD_FAILURE() << "the split does not end";
    return tokens;
}

} // namespace

// A two-letter pattern and its one-letter prefix both match at the second character: the
// position is that character's and the entry listed first wins, which shows in where
// the match ends.
TEST(StringScanning, FirstOfAnyPrefersTheEarliestThenTheFirstListed) {
    for (const Variant& v : variantsFor(U"xabab")) {
        SCOPED_TRACE(v.name);
        const String text = makeVariant(v, U"xabab");
        const char16_t* longFirst[] = {u"zz", u"ab", u"a", nullptr};
        const char16_t* shortFirst[] = {u"zz", u"a", u"ab", nullptr};
        int32_t which = 99;
        EXPECT_EQ(text->findFirstOf(TextList<const char16_t*>(longFirst), 0, &which), text->position(1));
        EXPECT_EQ(which, 1);
        which = 99;
        EXPECT_EQ(text->findFirstOf(TextList<const char16_t*>(shortFirst), 0, &which), text->position(1));
        EXPECT_EQ(which, 1);
        if (v.encoding == LATIN1 || v.encoding == UTF8) {
            EXPECT_EQ(text->position(1), Position({1, 1}));
        }

        // The earliest match counts, not the first entry: "b" at 2 beats "ab" at 3.
        const char* later[] = {"ab", "b", nullptr};
        EXPECT_EQ(text->findFirstOf(TextList<const char*>(later), 2, &which), text->position(2));
        EXPECT_EQ(which, 1);

        // Which entry won decides how far a token cut moves on.
        Position pos = IString::START;
        P<IString> token = text->nextTokenOf(TextList<const char16_t*>(longFirst), pos, &which);
        EXPECT_EQ(textOf(String(token)), "x");
        EXPECT_EQ(pos, text->position(3));
        pos = IString::START;
        token = text->nextTokenOf(TextList<const char16_t*>(shortFirst), pos, &which);
        EXPECT_EQ(pos, text->position(2));
    }
}

TEST(StringScanning, NothingFoundGivesNotFoundAndMinusOne) {
    for (const Variant& v : variantsFor(U"h\u00E9llo")) {
        SCOPED_TRACE(v.name);
        const String text = makeVariant(v, U"h\u00E9llo");
        const String entries[] = {String(u"xy"), String("LL"), String()};
        const TextList<String> list(entries);
        int32_t which = 99;
        EXPECT_EQ(text->findFirstOf(list, 0, &which), IString::NOT_FOUND);
        EXPECT_EQ(which, -1);
        which = 99;
        EXPECT_EQ(text->findLastOf(list, -1, &which), IString::NOT_FOUND);
        EXPECT_EQ(which, -1);
        EXPECT_EQ(text->countOf(list), 0);
        // Without case, "LL" is there.
        EXPECT_EQ(text->findFirstOfNoCase(list, 0, &which), text->position(2));
        EXPECT_EQ(which, 1);
        EXPECT_EQ(text->countOfNoCase(list), 1);
        // No out-argument is fine.
        EXPECT_EQ(text->findFirstOf(list, 0), IString::NOT_FOUND);
    }
}

// The latest match wins; at one position the entry listed first.
TEST(StringScanning, LastOfAnyPrefersTheLatestThenTheFirstListed) {
    for (const Variant& v : variantsFor(U"abcab\u00E9ab")) {
        SCOPED_TRACE(v.name);
        const String text = makeVariant(v, U"abcab\u00E9ab");
        const char* entries[] = {"c", "ab", "a", nullptr};
        int32_t which = 99;
        EXPECT_EQ(text->findLastOf(TextList<const char*>(entries), -1, &which), text->position(6));
        EXPECT_EQ(which, 1);
        // A match must start at or before the limit.
        EXPECT_EQ(text->findLastOf(TextList<const char*>(entries), 5, &which), text->position(3));
        EXPECT_EQ(which, 1);
        EXPECT_EQ(text->findLastOf(TextList<const char*>(entries), 2, &which), text->position(2));
        EXPECT_EQ(which, 0);
        const char* upper[] = {"\xC9", "B", nullptr};
        EXPECT_EQ(text->findLastOfNoCase(TextList<const char*>(upper), -1, &which), text->position(7));
        EXPECT_EQ(which, 1);
        EXPECT_EQ(text->findLastOfNoCase(TextList<const char*>(upper), 5, &which), text->position(5));
        EXPECT_EQ(which, 0);
    }
}

TEST(StringScanning, CountOfAnyCountsMatchesThatDoNotOverlap) {
    struct Case {
        std::u32string text;
        std::vector<const char16_t*> entries;
        int32_t expected;
    };
    const Case cases[] = {
        {U"aaaa", {u"aa"}, 2},
        {U"aaa", {u"aa", u"a"}, 2},
        {U"aaa", {u"a", u"aa"}, 3},
        {U"abcabc", {u"ca", u"bc"}, 2},
        {U"\U0001F600\U0001F600x\U0001F600", {u"\U0001F600\U0001F600", u"x"}, 2},
        {U"", {u"a"}, 0},
        {U"abc", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(stringOf(c.text, UTF8)));
        std::vector<const char16_t*> entries = c.entries;
        entries.push_back(nullptr);
        for (const Variant& v : variantsFor(c.text)) {
            SCOPED_TRACE(v.name);
            EXPECT_EQ(makeVariant(v, c.text)->countOf(TextList<const char16_t*>(entries.data())), c.expected);
        }
    }
    // A set counts its characters; a count given with the list stops before the null entry.
    EXPECT_EQ(String(u"hello")->countOf(TextRef<char>("lo")), 3);
    EXPECT_EQ(String(u"hELlo")->countOfNoCase(TextRef<char16_t>(u"lo", 1)), 2);
    const char* twoOfThree[] = {"h", "l", "o"};
    EXPECT_EQ(String(u"hello")->countOf(TextList<const char*>(twoOfThree, 2)), 3);
}

// Empty patterns never loop: they are passed over in lists, count 0 and replace nothing.
TEST(StringScanning, EmptyPatternsMatchNothing) {
    const String text(u"abc");
    const char16_t* withEmpty[] = {u"", u"c", nullptr};
    int32_t which = 99;
    EXPECT_EQ(text->findFirstOf(TextList<const char16_t*>(withEmpty), 0, &which), text->position(2));
    EXPECT_EQ(which, 1);
    EXPECT_EQ(text->findLastOf(TextList<const char16_t*>(withEmpty), -1, &which), text->position(2));
    EXPECT_EQ(which, 1);
    const char* onlyEmpty[] = {"", nullptr};
    EXPECT_EQ(text->findFirstOf(TextList<const char*>(onlyEmpty), 0, &which), IString::NOT_FOUND);
    EXPECT_EQ(which, -1);
    EXPECT_EQ(text->countOf(TextList<const char*>(onlyEmpty)), 0);
    EXPECT_EQ(text->count(u""), 0);
    EXPECT_EQ(text->count(String()), 0);
    EXPECT_EQ(text->replaceEach(TextList<const char*>(onlyEmpty), "x").get(), text.get());
    EXPECT_EQ(text->replace(u"", u"x").get(), text.get());
    EXPECT_EQ(text->countOf(TextRef<char>("")), 0);

    // A list without any separator yields the rest as one token; an empty single separator
    // is refused.
    Position pos = IString::START;
    EXPECT_EQ(textOf(String(text->nextTokenOf(TextList<const char*>(onlyEmpty), pos, &which))), "abc");
    EXPECT_EQ(pos, IString::END);
    pos = IString::START;
    EXPECT_THROW(text->nextToken(u"", pos), CInvalidArgError);
    EXPECT_THROW(text->nextTokenNoCase("", pos), CInvalidArgError);
}

TEST(StringScanning, NextTokenWalksToTheEndThenGivesNull) {
    const String separators[] = {String(u", "), String(";"), String()};
    for (const Variant& v : variantsFor(U"a, b;\u00E9;, c")) {
        SCOPED_TRACE(v.name);
        const String text = makeVariant(v, U"a, b;\u00E9;, c");
        const std::vector<std::pair<std::string, int32_t>> expected = {
            {"a", 0}, {"b", 1}, {"\u00E9", 1}, {"", 0}, {"c", -1}};
        EXPECT_EQ(splitAll(text, TextList<String>(separators)), expected);
    }
    // The position moves behind the separator; after the last token it is the end marker,
    // and a call there gives no string.
    const String text(u"key=value");
    Position pos = IString::START;
    int32_t which = 99;
    P<IString> token = text->nextTokenOf(TextRef<char>("=:"), pos, &which);
    EXPECT_EQ(textOf(String(token)), "key");
    EXPECT_EQ(which, 0);
    EXPECT_EQ(pos, Position({4, 8}));
    token = text->nextTokenOf(TextRef<char>("=:"), pos, &which);
    EXPECT_EQ(textOf(String(token)), "value");
    EXPECT_EQ(pos, IString::END);
    EXPECT_EQ(which, -1);
    which = 99;
    EXPECT_FALSE(text->nextTokenOf(TextRef<char>("=:"), pos, &which));
    EXPECT_EQ(which, -1);
    EXPECT_FALSE(text->nextToken(u"=", pos));
    EXPECT_EQ(pos, IString::END);

    // Tokens are slices of the text; an empty text gives one empty token.
    pos = IString::START;
    token = text->nextToken('=', pos);
    EXPECT_EQ(token->getData(), text->getData());
    EXPECT_FALSE(token->isZeroTerminated());
    const String empty(u"");
    EXPECT_EQ(splitAll(empty, TextList<String>(separators)), (std::vector<std::pair<std::string, int32_t>>{{"", -1}}));

    // Separators without case, and a separator whose case form is one character shorter
    // in UTF-8 (U+0130 matches "i" through the lower-case table).
    const String mixed = stringOf(U"aXbx\u0130c", UTF8);
    const String xi[] = {String("x"), String("I"), String()};
    EXPECT_EQ(splitAll(mixed, TextList<String>(xi), true),
              (std::vector<std::pair<std::string, int32_t>>{{"a", 0}, {"b", 0}, {"", 1}, {"c", -1}}));
}

// Repeated searches for several patterns stay linear: an entry that never occurs must not
// be looked for through the rest of the text again at every match of another one.
TEST(StringScanning, RepeatedListSearchesStayLinear) {
    std::u16string content;
    for (int i = 0; i < 10000; ++i)
        content += u"a,";
    const String text(make<CUTF16String>(content.data(), int32_t(content.size() * 2), -1, CString::STORAGE_COPY));
    const char16_t* separators[] = {u";", u",", u"never", nullptr};
    const TextList<const char16_t*> list(separators);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(text->countOf(list), 10000);
    EXPECT_EQ(text->replaceEach(list, u"")->getLength(), 10000);
    int32_t tokens = 0;
    for (Position pos = IString::START; text->nextTokenOf(list, pos);)
        ++tokens;
    EXPECT_EQ(tokens, 10001);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}
