#include "CoreTestText.h"
#include "tessel/ICharEncoding.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"
#include "tessel/stringOperators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tessel;

namespace {

constexpr int32_t CP = ICharEncoding::CODEPAGE_ID;
constexpr int32_t LATIN1 = ICharEncoding::LATIN1_ID;
constexpr int32_t UTF8 = ICharEncoding::UTF8_ID;
constexpr int32_t UTF16 = ICharEncoding::UTF16_ID;

} // namespace

TEST(StringOperators, JoiningNullStringsGivesAnEmptyStringThatIsNotNull) {
    const String joined = joinString(String(), String(getNullWCharString()));
    EXPECT_TRUE(joined->isEmpty());
    EXPECT_FALSE(joined->isNull());

    String target(getNullCPString());
    appendString(target, "");
    EXPECT_TRUE(target->isEmpty());
    EXPECT_FALSE(target->isNull());

    String wide;
    appendWideText(wide, u"");
    EXPECT_FALSE(wide->isNull());
}

// Each operation with the place its text goes; the operands stay as they were.
TEST(StringOperators, TextGoesInFrontOrBehind) {
    struct Case {
        const char* name;
        std::function<String(const String&)> apply;
        std::string expected;
    };
    const Case cases[] = {
        {"appendString", [](const String& s) { String t = s; return appendString(t, "xy"); }, "abcxy"},
        {"appendWideText", [](const String& s) { String t = s; return appendWideText(t, u"xy"); }, "abcxy"},
        {"String::append", [](const String& s) { String t = s; return t.append(String("xy")); }, "abcxy"},
        {"operator+", [](const String& s) { return s + u"xy"; }, "abcxy"},
        {"joinString", [](const String& s) { return joinString(s, String(u"xy")); }, "abcxy"},
        {"joinString second", [](const String& s) { return joinString(String(u"xy"), s); }, "xyabc"},
        {"String::concat", [](const String& s) { return String::concat("xy", s); }, "xyabc"},
        {"joinWideText", [](const String& s) { return joinWideText(u"xy", s); }, "xyabc"},
    };
    const String operands[] = {String("abc"), String(u"abc"), fromUTF8("abc"), fromLatin1("abc"),
                               String(String("_abc_")->slice(1, 4))};
    for (const Case& c : cases) {
        for (const String& operand : operands) {
            SCOPED_TRACE(std::string(c.name) + " on encoding " + std::to_string(operand->getEncodingId()));
            const String result = c.apply(operand);
            EXPECT_EQ(textOf(result), c.expected);
            EXPECT_EQ(textOf(operand), "abc");
            EXPECT_NE(result.get(), operand.get());
        }
    }
}

TEST(StringOperators, InPlaceAppendLeavesOtherHoldersAlone) {
    String text("abc");
    const String other = text;
    IString* const before = text.get();

    String& chained = appendString(text, "");
    EXPECT_EQ(&chained, &text);
    EXPECT_NE(text.get(), before);
    EXPECT_EQ(textOf(text), "abc");
    EXPECT_EQ(other.get(), before);

    appendWideText(appendString(text, "d"), u"e").append(String("f"));
    EXPECT_EQ(textOf(text), "abcdef");
    EXPECT_EQ(textOf(other), "abc");
    EXPECT_EQ(other.get(), before);
}

TEST(StringOperators, AppendingAStringToItselfDoublesIt) {
    String text(u"ab\u20AC");
    text.append(text);
    EXPECT_EQ(textOf(text), "ab\u20AC" "ab\u20AC");
    EXPECT_EQ(text->getLength(), 6);
}

// Narrow operands are Latin-1 whatever the String's encoding, unlike the narrow constructor.
TEST(StringOperators, NarrowOperandsAreLatin1) {
    String cp("abc");
    appendString(cp, "\xE9\x80");
    EXPECT_EQ(textOf(cp), "abc\u00E9\u0080");
    EXPECT_EQ(textOf(String::concat("\x80", String("\x80"))), "\u0080\u20AC");

    String utf8 = fromUTF8("x");
    appendString(utf8, "\xE9");
    EXPECT_EQ(utf8->getEncodingId(), UTF8);
    EXPECT_EQ(textOf(utf8), "x\u00E9");
}

// The result keeps the encoding of the String that makes it, or falls back to UTF-8.
TEST(StringOperators, EncodingOfTheResult) {
    struct Case {
        const char* name;
        String start;
        const char16_t* appended;
        int32_t encoding;
        std::string text;
    };
    const Case cases[] = {
        {"euro to Latin-1", fromLatin1("a"), u"\u20AC", LATIN1, "a?"},
        {"euro to UTF-16", fromUTF16(u"a"), u"\u20AC", UTF16, "a\u20AC"},
        {"euro to wide", String(u"a"), u"\u20AC", UTF16, "a\u20AC"},
        {"euro to code page", String("a"), u"\u20AC", CP, "a\u20AC"},
        {"U+0100 to code page", String("a"), u"\u0100", UTF8, "a\u0100"},
        {"emoji to code page", String("a\x80"), u"\U0001F600", UTF8, "a\u20AC\U0001F600"},
        {"emoji to UTF-8", fromUTF8("a"), u"\U0001F600", UTF8, "a\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String target = c.start;
        appendWideText(target, c.appended);
        EXPECT_EQ(target->getEncodingId(), c.encoding);
        EXPECT_EQ(textOf(target), c.text);
        const String joined = joinString(c.start, String(c.appended));
        EXPECT_EQ(joined->getEncodingId(), c.encoding);
        EXPECT_EQ(textOf(joined), c.text);
    }
    // In front: the String operand makes the result.
    const String front = joinWideText(u"\u0100", String("b"));
    EXPECT_EQ(front->getEncodingId(), UTF8);
    EXPECT_EQ(textOf(front), "\u0100b");
    EXPECT_EQ(textOf(joinWideText(u"\u20AC", fromLatin1("b"))), "?b");
}

TEST(StringOperators, ReplaceAll) {
    const String message("Cannot open %URI%: %URI% is locked.");
    const String replaced = String::replaceAll(message, String("%URI%"), String(u"file:///tmp/\u00E9"));
    EXPECT_EQ(textOf(replaced), "Cannot open file:///tmp/\u00E9: file:///tmp/\u00E9 is locked.");
    EXPECT_EQ(textOf(message), "Cannot open %URI%: %URI% is locked.");

    // Case-sensitive: no match gives the very same object.
    EXPECT_EQ(String::replaceAll(message, String("%uri%"), String("x")).get(), message.get());
    const String null;
    EXPECT_EQ(String::replaceAll(null, String("%URI%"), String("x")).get(), null.get());

    // Matches never overlap, and the replacement is not searched again.
    EXPECT_EQ(textOf(String::replaceAll(String("aaaa"), String("aa"), String("a"))), "aa");
    EXPECT_EQ(textOf(String::replaceAll(String("a%X%b"), String("%X%"), String("%X%%X%"))), "a%X%%X%b");
    EXPECT_EQ(textOf(String::replaceAll(fromUTF8("\xC3\xA9-\xC3\xA9"), String(u"\u00E9"), String(""))), "-");
}
