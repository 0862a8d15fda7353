#include "CoreTestText.h"
#include "ScanningTestText.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace scanning;

// Nothing to replace: the very same object comes back, whatever the form.
TEST(StringReplace, NoOccurrenceReturnsTheSameObject) {
    for (const Variant& v : variantsFor(U"abc\u00E9")) {
        SCOPED_TRACE(v.name);
        const String text = makeVariant(v, U"abc\u00E9");
        IString* self = text.get();
        const char16_t* list[] = {u"x", u"cb", nullptr};
        EXPECT_EQ(text->replace(u"x", u"\U0001F600").get(), self);
        EXPECT_EQ(text->replace("ca", "y").get(), self);
        EXPECT_EQ(text->replace(String(u"\u00C9"), String(u"y")).get(), self);
        EXPECT_EQ(text->replace(U'z', U'\U0001F600').get(), self);
        EXPECT_EQ(text->replaceNoCase(u"x", u"y").get(), self);
        EXPECT_EQ(text->replaceEach(TextList<const char16_t*>(list), u"y").get(), self);
        EXPECT_EQ(text->replaceEach(TextRef<char>("xyz"), U'\U0001F600').get(), self);
        EXPECT_EQ(text->replaceEach(TextRef<char16_t>(u"\u00C9"), String(u"q")).get(), self);
    }
}

TEST(StringReplace, MatchesNeverOverlapAndRunLeftToRight) {
    struct Case {
        std::u32string text;
        std::u32string pattern;
        std::u32string replacement;
        std::u32string expected;
    };
    const Case cases[] = {
        {U"aaa", U"aa", U"b", U"ba"},
        {U"aaaa", U"aa", U"aa", U"aaaa"},
        {U"abab", U"ab", U"", U""},
        {U"x\u00E9x", U"x", U"\u00E9\u00E9", U"\u00E9\u00E9\u00E9\u00E9\u00E9"},
        {U"\U0001F600a\U0001F600", U"\U0001F600", U"-", U"-a-"},
        {U"abc", U"abc", U"z", U"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(stringOf(c.text, UTF8)));
        for (const Variant& v : variantsFor(c.text + c.pattern + c.replacement)) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, c.text);
            const String result(text->replace(stringOf(c.pattern, UTF32), stringOf(c.replacement, UTF16)));
            EXPECT_EQ(codePoints(result), c.expected);
            EXPECT_EQ(result->getEncodingId(), v.encoding);
            EXPECT_EQ(result->getLength(), int32_t(c.expected.size()));
            EXPECT_EQ(result->getByteLength(), stringOf(c.expected, v.encoding)->getByteLength());
            EXPECT_TRUE(result->isZeroTerminated());
        }
    }
}

// Without case, characters match when their lower-case forms are equal, as the table
// gives them: U+0130 lowers to "i", final sigma has no other form.
TEST(StringReplace, NoCaseMatchesThroughTheLowerCaseTable) {
    EXPECT_EQ(textOf(String(String(u"aAb")->replaceNoCase(u"a", u"c"))), "ccb");
    EXPECT_EQ(textOf(String(String(u"aAb")->replaceNoCase(U'A', U'c'))), "ccb");
    EXPECT_EQ(textOf(String(String(u"\u03A3\u03C3\u03C2")->replaceNoCase(u"\u03C3", u"x"))), "xx\u03C2");
    EXPECT_EQ(textOf(String(stringOf(U"\u0130iI\u0131", UTF8)->replaceNoCase("I", "-"))), "---\u0131");
    EXPECT_EQ(textOf(String(String(u"\U00010400\U00010428")->replaceNoCase(u"\U00010428", u"."))), "..");
    EXPECT_EQ(textOf(String(String(u"Stra\u00DFe STRASSE")->replaceNoCase(u"SS", u"_"))), "Stra\u00DFe STRA_E");
    const char* list[] = {"ONE", "two", nullptr};
    EXPECT_EQ(textOf(String(String(u"one Two")->replaceEachNoCase(TextList<const char*>(list), "#"))), "# #");
}

// A replacement the encoding cannot hold moves the result to UTF-8; Latin-1 holds
// everything, writing "?".
TEST(StringReplace, ReplacementOutsideTheEncoding) {
    struct Case {
        int32_t encoding;
        int32_t resultEncoding;
        std::u32string expected;
    };
    const Case cases[] = {
        {UTF16, UTF16, U"\U0001F600b\U0001F600"},
        {UTF32, UTF32, U"\U0001F600b\U0001F600"},
        {UTF8, UTF8, U"\U0001F600b\U0001F600"},
        {CP, UTF8, U"\U0001F600b\U0001F600"},
        {LATIN1, LATIN1, U"?b?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        for (bool slice : {false, true}) {
            const String text = slice ? sliceOf(U"aba", c.encoding) : stringOf(U"aba", c.encoding);
            const String byChar(text->replace(U'a', U'\U0001F600'));
            EXPECT_EQ(byChar->getEncodingId(), c.resultEncoding);
            EXPECT_EQ(codePoints(byChar), c.expected);
            const String byText(text->replace(u"a", u"\U0001F600"));
            EXPECT_EQ(byText->getEncodingId(), c.resultEncoding);
            EXPECT_EQ(codePoints(byText), c.expected);
            const String bySet(text->replaceEach(TextRef<char>("ax"), U'\U0001F600'));
            EXPECT_EQ(codePoints(bySet), c.expected);
        }
    }
    // The code page keeps what it can hold: the euro sign is one of its bytes.
    const String euro(stringOf(U"a-b", CP)->replace(U'-', U'\u20AC'));
    EXPECT_EQ(euro->getEncodingId(), CP);
    EXPECT_EQ(bytesOf(euro), (std::vector<uint8_t>{'a', 0x80, 'b'}));
    EXPECT_EQ(stringOf(U"\u00E9", CP)->replace(U'\u00E9', U'\u0100')->getEncodingId(), UTF8);
}

// Several patterns: the earliest match is replaced first, the entry listed first wins at
// one position, and searching goes on behind the entry that matched.
TEST(StringReplace, PatternListsReplaceEarliestFirst) {
    struct Case {
        std::vector<const char16_t*> entries;
        std::string expected;
    };
    const Case cases[] = {
        {{u"one", u"on"}, "X two"},
        {{u"on", u"one"}, "Xe two"},
        {{u"two", u"one"}, "X X"},
        {{u"o", u"one"}, "Xne twX"},
        {{u"", u"tw"}, "one Xo"},
        {{u"e t"}, "onXwo"},
    };
    for (const Case& c : cases) {
        std::vector<const char16_t*> entries = c.entries;
        entries.push_back(nullptr);
        for (const Variant& v : variantsFor(U"one two")) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, U"one two");
            EXPECT_EQ(textOf(String(text->replaceEach(TextList<const char16_t*>(entries.data()), u"X"))),
                      c.expected);
        }
    }
    const String strings[] = {String(u"\U0001F600"), String("-"), String()};
    const String emoji = stringOf(U"a\U0001F600b-c", UTF16);
    EXPECT_EQ(textOf(String(emoji->replaceEach(TextList<String>(strings), String(u"\u00E9")))), "a\u00E9b\u00E9c");
    EXPECT_EQ(textOf(String(String(u"a-b_c")->replaceEach(TextRef<char>("-_"), U'.'))), "a.b.c");
    EXPECT_EQ(textOf(String(String(u"a-b_c")->replaceEach(TextRef<char32_t>(U"_-"), String(u"<>")))), "a<>b<>c");
    EXPECT_EQ(textOf(String(String(u"aXbx")->replaceEachNoCase(TextRef<char16_t>(u"x"), U'!'))), "a!b!");
}
