#include "CoreTestText.h"
#include "ScanningTestText.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tessel;
using namespace scanning;

namespace {

using Trim = std::function<P<IString>(IString*)>;

struct Case {
    const char* name;
    std::u32string text;
    Trim trim;
    std::u32string expected;
};

} // namespace

// Each trim form over each encoding and over slices: what remains, and that it is a part
// of the same buffer.
TEST(StringTrim, CharacterOrSetFromEitherOrBothEnds) {
    const TextRef<char> spaceTab(" \t");
    const TextRef<char16_t> xs(u"x");
    const TextRef<char32_t> emoji(U"\U0001F600");
    const Case cases[] = {
        {"trim", U"  ab  ", [](IString* s) { return s->trim(U' '); }, U"ab"},
        {"trimLeft", U"  ab  ", [](IString* s) { return s->trimLeft(U' '); }, U"ab  "},
        {"trimRight", U"  ab  ", [](IString* s) { return s->trimRight(U' '); }, U"  ab"},
        {"nothing to trim", U"ab", [](IString* s) { return s->trim(U' '); }, U"ab"},
        {"inner spaces stay", U" a b ", [](IString* s) { return s->trim(U' '); }, U"a b"},
        {"set", U"\t a\tb \t", [&](IString* s) { return s->trim(spaceTab); }, U"a\tb"},
        {"set left", U"\t a\tb \t", [&](IString* s) { return s->trimLeft(spaceTab); }, U"a\tb \t"},
        {"set right", U"\t a\tb \t", [&](IString* s) { return s->trimRight(spaceTab); }, U"\t a\tb"},
        {"case matters", U"xXabx", [](IString* s) { return s->trim(U'x'); }, U"Xab"},
        {"no case", U"xXabx", [](IString* s) { return s->trimNoCase(U'x'); }, U"ab"},
        {"no case left", U"xXabXx", [](IString* s) { return s->trimLeftNoCase(U'X'); }, U"abXx"},
        {"no case right", U"xXabXx", [](IString* s) { return s->trimRightNoCase(U'X'); }, U"xXab"},
        {"no case set", U"XxabxX", [&](IString* s) { return s->trimNoCase(xs); }, U"ab"},
        {"no case set left", U"Xxab", [&](IString* s) { return s->trimLeftNoCase(xs); }, U"ab"},
        {"no case set right", U"abxX", [&](IString* s) { return s->trimRightNoCase(xs); }, U"ab"},
        {"non-ASCII no case", U"\u00C9\u00E9a\u00E9", [](IString* s) { return s->trimNoCase(U'\u00E9'); }, U"a"},
        {"astral", U"\U0001F600a\U0001F600\U0001F600", [&](IString* s) { return s->trim(emoji); }, U"a"},
        {"empty set", U" a ", [](IString* s) { return s->trim(TextRef<char>("")); }, U" a "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Variant& v : variantsFor(c.text)) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, c.text);
            const String result(c.trim(text.get()));
            EXPECT_EQ(codePoints(result), c.expected);
            EXPECT_EQ(result->getEncodingId(), v.encoding);
            // A slice of the same bytes, never a copy.
            EXPECT_GE(result->getData(), text->getData());
            EXPECT_LE(result->getData() + result->getByteLength(), text->getData() + text->getByteLength());
            EXPECT_FALSE(result->isZeroTerminated());
        }
    }
}

// Trimming everything gives an empty string that is not a null string.
TEST(StringTrim, NothingLeftGivesAnEmptyNonNullString) {
    const TextRef<char16_t> set(u" \u00E9");
    const Trim trims[] = {
        [](IString* s) { return s->trim(U' '); },      [](IString* s) { return s->trimLeft(U' '); },
        [](IString* s) { return s->trimRight(U' '); }, [&](IString* s) { return s->trimNoCase(set); },
        [&](IString* s) { return s->trimLeft(set); },  [&](IString* s) { return s->trimRightNoCase(set); },
    };
    for (const std::u32string& content : {std::u32string(U"    "), std::u32string(U" "), std::u32string()}) {
        for (const Variant& v : variantsFor(content)) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, content);
            for (const Trim& trim : trims) {
                const String result(trim(text.get()));
                EXPECT_TRUE(result->isEmpty());
                EXPECT_FALSE(result->isNull());
                EXPECT_EQ(result->getLength(), 0);
                EXPECT_EQ(result->getByteLength(), 0);
            }
        }
    }
    // Even trimming a null string gives a string that is not null.
    EXPECT_FALSE(String()->trim(U' ')->isNull());
}
