#include "CoreTestText.h"
#include "ScanningTestText.h"
#include "tessel/CString.h"
#include "tessel/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace scanning;

TEST(StringCase, Latin1BytesMapInPlace) {
    const uint8_t bytes[] = {0x61, 0xE9};
    const String text(make<CLatin1String>(bytes, 2, CString::STORAGE_STATIC));
    const String upper(text->toUpperCase());
    EXPECT_EQ(upper->getEncodingId(), LATIN1);
    EXPECT_EQ(bytesOf(upper), (std::vector<uint8_t>{0x41, 0xC9}));
    EXPECT_TRUE(upper->isZeroTerminated());
    EXPECT_EQ(bytesOf(String(upper->toLowerCase())), (std::vector<uint8_t>{0x61, 0xE9}));
    // U+00FF upper-cases to U+0178, which Latin-1 writes as "?".
    const String yuml(make<CLatin1String>("\xFF", 1, CString::STORAGE_STATIC));
    const String upperYuml(yuml->toUpperCase());
    EXPECT_EQ(upperYuml->getEncodingId(), LATIN1);
    EXPECT_EQ(bytesOf(upperYuml), (std::vector<uint8_t>{'?'}));
}

// Case forms with another UTF-8 length: the byte length follows, the length stays.
TEST(StringCase, UTF8LengthsFollowTheMappedCharacters) {
    const String dotted = stringOf(U"\u0130", UTF8);
    ASSERT_EQ(dotted->getByteLength(), 2);
    const String lower(dotted->toLowerCase());
    EXPECT_EQ(bytesOf(lower), (std::vector<uint8_t>{0x69}));
    EXPECT_EQ(lower->getLength(), 1);

    struct Case {
        std::u32string text;
        std::u32string lower;
        std::u32string upper;
    };
    const Case cases[] = {
        {U"\u0131x", U"\u0131x", U"IX"},                                 // two bytes to one
        {U"\u2C65", U"\u2C65", U"\u023A"},                                // three bytes to two
        {U"\u023A", U"\u2C65", U"\u023A"},                                // two bytes to three
        {U"\U00010400\U00010428", U"\U00010428\U00010428", U"\U00010400\U00010400"},
        {U"Stra\u00DFe", U"stra\u00DFe", U"STRA\u00DFE"},                 // no one-character form
        {U"\u1E9E", U"\u00DF", U"\u1E9E"},
        {U"\u01C4\u01C5\u01C6", U"\u01C6\u01C6\u01C6", U"\u01C4\u01C4\u01C4"},
        {U"\u03A3\u03C2", U"\u03C3\u03C2", U"\u03A3\u03A3"},
        {U"\u00B5", U"\u00B5", U"\u039C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(stringOf(c.text, UTF8)));
        for (const Variant& v : variantsFor(c.text + c.lower + c.upper)) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, c.text);
            const String lower(text->toLowerCase());
            const String upper(text->toUpperCase());
            EXPECT_EQ(codePoints(lower), c.lower);
            EXPECT_EQ(codePoints(upper), c.upper);
            EXPECT_EQ(lower->getEncodingId(), v.encoding);
            EXPECT_EQ(upper->getEncodingId(), v.encoding);
            EXPECT_EQ(lower->getByteLength(), stringOf(c.lower, v.encoding)->getByteLength());
            EXPECT_EQ(upper->getByteLength(), stringOf(c.upper, v.encoding)->getByteLength());
        }
    }
}

TEST(StringCase, UnchangedTextIsTheSameObject) {
    for (const std::u32string& content :
         {std::u32string(U"abc 123"), std::u32string(), std::u32string(U"\u4E2D\u00DF\U0001F600")}) {
        for (const Variant& v : variantsFor(content)) {
            SCOPED_TRACE(v.name);
            const String text = makeVariant(v, content);
            EXPECT_EQ(text->toLowerCase().get(), text.get());
            if (content != U"abc 123") {
                EXPECT_EQ(text->toUpperCase().get(), text.get());
            }
        }
    }
    const String upper(u"ABC 123");
    EXPECT_EQ(upper->toUpperCase().get(), upper.get());
    EXPECT_NE(upper->toLowerCase().get(), upper.get());
    // Values from the end of the tables on, and those beyond Unicode, are left alone.
    const std::u32string beyond = {0x2FA1E, 0x2FA1D, 0xE0041, 0x110000, 0xFFFFFFFF};
    const String utf32 = stringOf(beyond, UTF32);
    EXPECT_EQ(utf32->toLowerCase().get(), utf32.get());
    EXPECT_EQ(utf32->toUpperCase().get(), utf32.get());
}

// A mapped character the encoding cannot hold moves the text to UTF-8, as the other
// bodies do: the code page has the micro sign but not its upper-case form.
TEST(StringCase, CodePageFallsBackToUTF8) {
    const String text = stringOf(U"a\u00B5\u20AC", CP);
    ASSERT_EQ(text->getByteLength(), 3);
    const String upper(text->toUpperCase());
    EXPECT_EQ(upper->getEncodingId(), UTF8);
    EXPECT_EQ(codePoints(upper), U"A\u039C\u20AC");
    // What the code page can hold stays in it: "\u0161" (0x9A) upper-cases to 0x8A.
    const String caron = stringOf(U"\u0161a", CP);
    const String upperCaron(caron->toUpperCase());
    EXPECT_EQ(upperCaron->getEncodingId(), CP);
    EXPECT_EQ(bytesOf(upperCaron), (std::vector<uint8_t>{0x8A, 'A'}));
}

TEST(StringCase, SlicesMapOnlyTheirOwnPart) {
    const String whole = stringOf(U"abCDef", UTF16);
    const String part(whole->slice(2, 4));
    const String lower(part->toLowerCase());
    EXPECT_EQ(textOf(lower), "cd");
    EXPECT_TRUE(lower->isZeroTerminated());
    EXPECT_EQ(lower->getByteLength(), 4);
    EXPECT_EQ(part->toUpperCase().get(), part.get());
}
