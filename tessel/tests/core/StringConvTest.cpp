#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace tessel;

namespace {

constexpr int32_t CP = ICharEncoding::CODEPAGE_ID;
constexpr int32_t LATIN1 = ICharEncoding::LATIN1_ID;
constexpr int32_t UTF8 = ICharEncoding::UTF8_ID;
constexpr int32_t UTF16 = ICharEncoding::UTF16_ID;
constexpr int32_t UTF32 = ICharEncoding::UTF32_ID;

std::vector<uint8_t> bytesOf(const String& text) {
    return std::vector<uint8_t>(text->getData(), text->getData() + text->getByteLength());
}

bool zeroFollows(const String& text) {
    const int32_t size = text->getEncoding()->getEncodedSize(0);
    for (int32_t i = 0; i < size; ++i) {
        if (text->getData()[text->getByteLength() + i] != 0)
            return false;
    }
    return true;
}

struct Conversion {
    const char* name;
    String (*convert)(const String&);
    int32_t encoding;
    bool terminated;
    P<IString>& (*nullString)();
};

const Conversion kConversions[] = {
    {"toCodePage", toCodePage, CP, false, getNullCPString},
    {"toTerminatedCodePage", toTerminatedCodePage, CP, true, getNullCPString},
    {"toLatin1", toLatin1, LATIN1, false, getNullLatin1String},
    {"toTerminatedLatin1", toTerminatedLatin1, LATIN1, true, getNullLatin1String},
    {"toUTF8", toUTF8, UTF8, false, getNullUTF8String},
    {"toTerminatedUTF8", toTerminatedUTF8, UTF8, true, getNullUTF8String},
    {"toUTF16", toUTF16, UTF16, false, getNullUTF16String},
    {"toTerminatedUTF16", toTerminatedUTF16, UTF16, true, getNullUTF16String},
    {"toWChar", toWChar, UTF16, false, getNullWCharString},
    {"toTerminatedWChar", toTerminatedWChar, UTF16, true, getNullWCharString},
    {"toUTF32", toUTF32, UTF32, false, getNullUTF32String},
};

} // namespace

// Every conversion against texts of every encoding, terminated or not, and null ones.
TEST(StringConv, ConversionsKeepTheObjectWhenAlreadyRight) {
    const char16_t wide[] = u"xh\u00E9!";
    const std::vector<std::pair<const char*, String>> inputs = {
        {"code-page literal", String("h\xE9!")},
        {"code-page slice", String(String("xh\xE9!y")->slice(1, 4))},
        {"Latin-1 copy", fromLatin1("h\xE9!")},
        {"UTF-8 copy", fromUTF8("h\xC3\xA9!")},
        {"UTF-8 slice", String(fromUTF8("xh\xC3\xA9!")->slice(1, -1))},
        {"wide literal", String(u"h\u00E9!")},
        {"wide slice", String(String(u"h\u00E9!x")->slice(0, 3))},
        {"wide referred", referWChar(wide + 1, 3)},
        {"UTF-16 copy", fromUTF16(u"h\u00E9!")},
        {"UTF-32 copy", fromUTF32(U"h\u00E9!")},
        {"UTF-32 slice", String(fromUTF32(U"h\u00E9!?")->slice(0, 3))},
        {"default (UTF-8 null)", String()},
        {"wide null", String(getNullWCharString())},
        {"code-page null", String(getNullCPString())},
        {"empty", String(emptyString())},
    };
    for (const Conversion& conversion : kConversions) {
        for (const auto& [inputName, input] : inputs) {
            SCOPED_TRACE(std::string(conversion.name) + " of " + inputName);
            const String result = conversion.convert(input);
            EXPECT_EQ(result->getEncodingId(), conversion.encoding);
            EXPECT_EQ(textOf(result), textOf(input));
            EXPECT_EQ(result->isNull(), input->isNull());
            if (input->hasEncodingId(conversion.encoding)) {
                const bool same = !conversion.terminated || input->isZeroTerminated();
                EXPECT_EQ(result.get() == input.get(), same);
                if (!same) {
                    EXPECT_TRUE(result->isZeroTerminated());
                    EXPECT_TRUE(zeroFollows(result));
                }
            } else if (input->isNull()) {
                EXPECT_EQ(result.get(), conversion.nullString().get());
            } else {
                EXPECT_NE(result.get(), input.get());
                EXPECT_TRUE(result->isZeroTerminated());
                EXPECT_TRUE(zeroFollows(result));
            }
            if (conversion.terminated) {
                EXPECT_TRUE(result->isZeroTerminated());
            }
        }
    }
}

// What the target cannot hold is dropped or replaced as its encoding does it.
TEST(StringConv, ConversionsOfCharactersTheTargetLacks) {
    const String text(u"a\u20AC\u0100\U0001F600");
    EXPECT_EQ(bytesOf(toLatin1(text)), (std::vector<uint8_t>{'a', '?', '?', '?'}));
    // The code page has the euro sign (0x80) but neither U+0100 nor anything above U+FFFF.
    EXPECT_EQ(bytesOf(toCodePage(text)), (std::vector<uint8_t>{'a', 0x80}));
    EXPECT_EQ(textOf(toUTF32(text)), "a\u20AC\u0100\U0001F600");
    EXPECT_EQ(bytesOf(toUTF8(text)),
              (std::vector<uint8_t>{'a', 0xE2, 0x82, 0xAC, 0xC4, 0x80, 0xF0, 0x9F, 0x98, 0x80}));
    const String terminated = toTerminatedWChar(fromUTF8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(terminated->getData())), u"\U0001F600");
}

TEST(StringConv, WrappingRawText) {
    struct Case {
        const char* name;
        std::function<String()> make;
        int32_t encoding;
        std::vector<uint8_t> bytes;
        std::string text;
    };
    const char16_t wide[] = u"abcdef";
    const char32_t utf32[] = U"x\U0001F600yz";
    const Case cases[] = {
        {"fromCodePage", [] { return fromCodePage("\x80\xE9"); }, CP, {0x80, 0xE9}, "\u20AC\u00E9"},
        {"fromCodePage length", [] { return fromCodePage("abc", 2); }, CP, {'a', 'b'}, "ab"},
        {"fromLatin1", [] { return fromLatin1("\x80\xE9"); }, LATIN1, {0x80, 0xE9}, "\u0080\u00E9"},
        {"fromUTF8", [] { return fromUTF8("\xC3\xA9z", 2); }, UTF8, {0xC3, 0xA9}, "\u00E9"},
        {"fromUTF16", [=] { return fromUTF16(wide, 4); }, UTF16, {'a', 0, 'b', 0}, "ab"},
        {"fromWChar length 3", [=] { return fromWChar(wide, 3); }, UTF16, {'a', 0, 'b', 0, 'c', 0}, "abc"},
        {"fromWChar terminated", [=] { return fromWChar(wide + 4); }, UTF16, {'e', 0, 'f', 0}, "ef"},
        {"fromUTF32 length", [=] { return fromUTF32(utf32, 2); }, UTF32, {'x', 0, 0, 0, 0x00, 0xF6, 0x01, 0},
         "x\U0001F600"},
        {"wcharFromUTF8", [] { return wcharFromUTF8("\xC3\xA9" "a"); }, UTF16, {0xE9, 0, 'a', 0}, "\u00E9a"},
        {"wcharFromUTF16", [=] { return wcharFromUTF16(wide, 2); }, UTF16, {'a', 0}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String text = c.make();
        EXPECT_EQ(text->getEncodingId(), c.encoding);
        EXPECT_EQ(bytesOf(text), c.bytes);
        EXPECT_EQ(textOf(text), c.text);
        EXPECT_TRUE(text->isZeroTerminated());
        EXPECT_TRUE(zeroFollows(text));
        EXPECT_FALSE(text->isNull());
    }
}

TEST(StringConv, WrappingNullGivesTheNullStringOfTheEncoding) {
    EXPECT_EQ(fromCodePage(nullptr).get(), getNullCPString().get());
    EXPECT_EQ(fromLatin1(nullptr).get(), getNullLatin1String().get());
    EXPECT_EQ(fromUTF8(nullptr).get(), getNullUTF8String().get());
    EXPECT_EQ(fromUTF16(nullptr).get(), getNullUTF16String().get());
    EXPECT_EQ(fromWChar(nullptr, 3).get(), getNullWCharString().get());
    EXPECT_EQ(fromUTF32(static_cast<const char32_t*>(nullptr)).get(), getNullUTF32String().get());
    EXPECT_EQ(wcharFromUTF8(nullptr).get(), getNullWCharString().get());
    EXPECT_EQ(wcharFromUTF16(nullptr).get(), getNullWCharString().get());
}

TEST(StringConv, CopiesNeverShareTheCallersBuffer) {
    char utf8[] = "h\xC3\xA9llo";
    char16_t utf16[] = u"h\u00E9llo";
    const String fromNarrow = wcharFromUTF8(utf8);
    const String fromWide = wcharFromUTF16(utf16, 4);
    const String copied = fromWChar(utf16, 2);
    std::memset(utf8, 'x', 6);
    std::fill(utf16, utf16 + 5, u'x');
    EXPECT_EQ(textOf(fromNarrow), "h\u00E9llo");
    EXPECT_EQ(textOf(fromWide), "h\u00E9");
    EXPECT_EQ(textOf(copied), "h\u00E9");
    EXPECT_EQ(fromNarrow->getEncodingId(), UTF16);
    EXPECT_TRUE(fromNarrow->isZeroTerminated());
}

TEST(StringConv, AdoptingAndReferring) {
    char* narrow = new char[4]{'a', '\x80', 'c', 0};
    const String cp = adoptCodePage(narrow);
    EXPECT_EQ(cp->getData(), reinterpret_cast<uint8_t*>(narrow));
    EXPECT_EQ(textOf(cp), "a\u20ACc");
    EXPECT_TRUE(cp->isZeroTerminated());

    char16_t* wide = new char16_t[3]{u'\u00E9', u'z', 0};
    const String w = adoptWChar(wide);
    EXPECT_EQ(w->getData(), reinterpret_cast<uint8_t*>(wide));
    EXPECT_EQ(w->getEncodingId(), UTF16);
    EXPECT_EQ(textOf(w), "\u00E9z");

    char* utf8 = new char[5]{'\xC3', '\xA9', 'x', 'y', 0};
    const String u = adoptUTF8(utf8, 3);
    EXPECT_EQ(u->getData(), reinterpret_cast<uint8_t*>(utf8));
    EXPECT_FALSE(u->isZeroTerminated());
    EXPECT_EQ(textOf(u), "\u00E9x");

    const char16_t buffer[] = u"abcd";
    const String referred = referWChar(buffer, 3);
    EXPECT_EQ(referred->getData(), reinterpret_cast<const uint8_t*>(buffer));
    EXPECT_EQ(referred->getByteLength(), 6);
    EXPECT_FALSE(referred->isZeroTerminated());
    const String terminated = toTerminatedWChar(referred);
    EXPECT_NE(terminated->getData(), referred->getData());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(terminated->getData())), u"abc");
    EXPECT_THROW(referWChar(buffer, -5), CInvalidArgError);
}

namespace {

std::string messageOf(const CException& error) {
    return textOf(error.getMessage());
}

} // namespace

TEST(StringConv, ParseIntTable) {
    struct Case {
        const char* text;
        int base;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 10, true, 42},
        {"+42", 10, true, 42},
        {"-42", 10, true, -42},
        {"0", 10, true, 0},
        {"-0", 10, true, 0},
        {"000000000000000000000042", 10, true, 42},
        {"", 10, false, 0},
        {"+", 10, false, 0},
        {"-", 10, false, 0},
        {"4x", 10, false, 0},
        {" 42", 10, false, 0},
        {"42 ", 10, false, 0},
        {"--1", 10, false, 0},
        {"ff", 16, true, 255},
        {"FF", 16, true, 255},
        {"-fF", 16, true, -255},
        {"z", 36, true, 35},
        {"Z", 36, true, 35},
        {"101", 2, true, 5},
        {"2", 2, false, 0},
        {"8", 8, false, 0},
        {"g", 16, false, 0},
        {"2147483647", 10, true, INT32_MAX},
        {"-2147483648", 10, true, INT32_MIN},
        {"2147483648", 10, true, INT32_MIN},
        {"4294967295", 10, true, -1},
        {"-4294967295", 10, true, 1},
        {"ffffffff", 16, true, -1},
        {"4294967296", 10, false, 0},
        {"4294967297", 10, false, 0},
        {"100000000", 16, false, 0},
        {"99999999999999999999999", 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' base " + std::to_string(c.base));
        if (c.ok) {
            EXPECT_EQ(parseInt(String(c.text), c.base), c.value);
            EXPECT_EQ(parseIntOrDefault(String(c.text), 7, c.base), c.value);
        } else {
            try {
                parseInt(String(c.text), c.base);
                ADD_FAILURE() << "no exception";
            } catch (const CParseError& error) {
                EXPECT_EQ(messageOf(error), "Error parsing integer.");
            }
            EXPECT_EQ(parseIntOrDefault(String(c.text), 7, c.base), 7);
        }
    }
}

TEST(StringConv, ParseFormsAndCounts) {
    int32_t count = -1;
    EXPECT_EQ(parseUInt(String("123abc"), 10, &count), 123u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(parseUInt(String("123abcg"), 16, &count), 0x123ABCu);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(parseIntPrefix(String("-12x"), 10, &count), -12);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(parseIntPrefix(String("+7"), 10, &count), 7);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(parseInt64Prefix(String(u"-9223372036854775808!"), 10, &count), INT64_MIN);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(parseUInt64(String("18446744073709551615z"), 10, &count), UINT64_MAX);
    EXPECT_EQ(count, 20);
    EXPECT_THROW(parseUInt(String("+1")), CParseError); // no sign in the unsigned forms
    EXPECT_THROW(parseUInt(String("x1")), CParseError);
    EXPECT_THROW(parseUInt(String()), CParseError);
    EXPECT_THROW(parseUInt(String("99999999999x")), CParseError); // digits beyond 32 bits

    EXPECT_EQ(parseUIntWhole(String("4294967295")), UINT32_MAX);
    EXPECT_THROW(parseUIntWhole(String("4294967296")), CParseError);
    EXPECT_THROW(parseUIntWhole(String("12 ")), CParseError);
    EXPECT_EQ(parseUInt64Whole(String("ffffffffffffffff"), 16), UINT64_MAX);
    EXPECT_THROW(parseUInt64Whole(String("10000000000000000"), 16), CParseError);
    EXPECT_EQ(parseInt64(String("18446744073709551615")), -1);
    EXPECT_THROW(parseInt64(String("18446744073709551616")), CParseError);
    EXPECT_EQ(parseInt64(String("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(parseInt64OrDefault(String("abc"), -5), -5);
    EXPECT_EQ(parseInt64OrDefault(String("-77"), -5), -77);
    EXPECT_EQ(parseIntOrDefault(String("abc"), 7), 7);

    // Texts in any encoding; digits are ASCII only.
    EXPECT_EQ(parseInt(fromUTF32(U"-31")), -31);
    EXPECT_EQ(parseInt(fromUTF8("12")), 12);
    EXPECT_THROW(parseInt(String(u"\u0663")), CParseError);  // ARABIC-INDIC DIGIT THREE
    EXPECT_THROW(parseInt(String(u"1\uFF12")), CParseError); // FULLWIDTH DIGIT TWO
    EXPECT_THROW(parseInt(String(u"1\U0001D7D0")), CParseError);
}

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string inBase(uint64_t value, int base, std::mt19937_64& random) {
    std::string reversed;
    do {
        char digit = kDigits[value % uint64_t(base)];
        if (digit >= 'a' && random() % 2)
            digit = char(digit - 'a' + 'A');
        reversed += digit;
        value /= uint64_t(base);
    } while (value != 0);
    return std::string(reversed.rbegin(), reversed.rend());
}

} // namespace

// The C library's strtoull and strtoll read the same values in every base, and strtoull's
// range error falls exactly where ours does.
TEST(StringConv, ParsersAgreeWithTheCLibrary) {
    std::mt19937_64 random(1234);
    for (int base = 2; base <= 36; ++base) {
        SCOPED_TRACE("base " + std::to_string(base));
        for (int i = 0; i < 300; ++i) {
            const uint64_t value = i < 3 ? (i == 0 ? 0 : i == 1 ? UINT64_MAX : UINT32_MAX) : random() >> (random() % 64);
            const std::string text = inBase(value, base, random);
            SCOPED_TRACE(text);
            char* end = nullptr;
            EXPECT_EQ(parseUInt64Whole(String(text.c_str()), base), std::strtoull(text.c_str(), &end, base));
            EXPECT_EQ(*end, 0);
            if (value <= UINT32_MAX)
                EXPECT_EQ(parseUIntWhole(String(text.c_str()), base), uint32_t(std::strtoull(text.c_str(), &end, base)));
            else
                EXPECT_THROW(parseUIntWhole(String(text.c_str()), base), CParseError);

            const int64_t signedValue = int64_t(value) >> (random() % 2);
            const bool negative = random() % 2;
            const uint64_t magnitude = signedValue < 0 ? uint64_t(0) - uint64_t(signedValue) : uint64_t(signedValue);
            const std::string signedText = (negative ? "-" : random() % 2 ? "+" : "") + inBase(magnitude, base, random);
            errno = 0;
            const long long expected = std::strtoll(signedText.c_str(), &end, base);
            if (errno == 0) {
                EXPECT_EQ(parseInt64(String(signedText.c_str()), base), expected) << signedText;
                if (expected >= INT32_MIN && expected <= INT32_MAX) {
                    EXPECT_EQ(parseInt(String(signedText.c_str()), base), int32_t(expected)) << signedText;
                }
            }

            // A run of digits of any length, then something that is no digit.
            std::string run;
            const int runLength = 1 + int(random() % 70);
            for (int k = 0; k < runLength; ++k)
                run += kDigits[random() % uint64_t(base)];
            const std::string withTail = run + "!?";
            errno = 0;
            const unsigned long long tailValue = std::strtoull(withTail.c_str(), &end, base);
            if (errno == ERANGE) {
                EXPECT_THROW(parseUInt64(String(withTail.c_str()), base), CParseError) << withTail;
            } else {
                int32_t count = 0;
                EXPECT_EQ(parseUInt64(String(withTail.c_str()), base, &count), tailValue) << withTail;
                EXPECT_EQ(count, int32_t(end - withTail.c_str()));
            }
        }
    }
}

TEST(StringConv, IntegersToText) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        const String printed = intToString(value);
        EXPECT_EQ(printed->getEncodingId(), UTF16);
        EXPECT_TRUE(printed->isZeroTerminated());
        EXPECT_EQ(textOf(printed), text);
        EXPECT_EQ(parseInt(printed), value);
    }
    const std::pair<int64_t, const char*> cases64[] = {{0, "0"},
                                                       {-42, "-42"},
                                                       {INT64_MAX, "9223372036854775807"},
                                                       {INT64_MIN, "-9223372036854775808"}};
    for (const auto& [value, text] : cases64) {
        EXPECT_EQ(textOf(int64ToString(value)), text);
        EXPECT_EQ(parseInt64(int64ToString(value)), value);
    }
}

// UTF helpers on plain buffers.

namespace {

std::vector<char32_t> decodeAll(const std::vector<uint8_t>& bytes,
                                int32_t (*decode)(char32_t&, const uint8_t*, int32_t, int32_t),
                                std::vector<int32_t>* ends = nullptr) {
    std::vector<char32_t> out;
    char32_t codePoint = 0;
    for (int32_t pos = decode(codePoint, bytes.data(), int32_t(bytes.size()), 0); pos != -1;
         pos = decode(codePoint, bytes.data(), int32_t(bytes.size()), pos)) {
        out.push_back(codePoint);
        if (ends)
            ends->push_back(pos);
    }
    return out;
}

std::vector<uint8_t> unitsToBytes(const std::vector<uint16_t>& units) {
    std::vector<uint8_t> bytes(units.size() * 2);
    std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

} // namespace

TEST(StringConv, UTF8DecodeVectors) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<char32_t> codePoints;
    };
    const Case cases[] = {
        {"overlong C0 80 skipped", {0x41, 0xC0, 0x80, 0x42}, {0x41, 0x42}},
        {"three bytes", {0xE0, 0xA4, 0x80}, {0x900}},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, {0x1F600}},
        {"two bytes", {0xC3, 0xA9}, {0xE9}},
        {"highest", {0xF4, 0x8F, 0xBF, 0xBF}, {0x10FFFF}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0x41}, {0x41}},
        {"encoded surrogate", {0xED, 0xA0, 0x80, 0x41}, {0x41}},
        {"three-byte overlong", {0xE0, 0x80, 0x80}, {}},
        {"C1 lead", {0xC1, 0xBF}, {}},
        {"stray continuation", {0x80, 0x41}, {0x41}},
        {"cut at the end", {0x41, 0xE2, 0x82}, {0x41}},
        {"bad continuation", {0xE2, 0x41, 0x82, 0xAC}, {0x41}},
        {"F5 lead", {0xF5, 0x80, 0x80, 0x80}, {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes, utf8Decode), c.codePoints);
    }
    std::vector<int32_t> ends;
    decodeAll({0x41, 0xC0, 0x80, 0x42}, utf8Decode, &ends);
    EXPECT_EQ(ends, (std::vector<int32_t>{1, 4}));
}

TEST(StringConv, UTF16DecodeVectors) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<char32_t> codePoints;
    };
    std::vector<uint8_t> oddTail = unitsToBytes({0x41});
    oddTail.push_back(0x42);
    const Case cases[] = {
        {"lone low surrogate", unitsToBytes({0xDC00, 0x41}), {0x41}},
        {"pair", unitsToBytes({0xD83D, 0xDE00}), {0x1F600}},
        {"high without low", unitsToBytes({0xD83D, 0x41}), {0x41}},
        {"high at the end", unitsToBytes({0x41, 0xDBFF}), {0x41}},
        {"odd byte at the end", oddTail, {0x41}},
        {"BMP", unitsToBytes({0xE9, 0xFFFF, 0x20AC}), {0xE9, 0xFFFF, 0x20AC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes, utf16Decode), c.codePoints);
    }
}

TEST(StringConv, UTFEncode) {
    const std::pair<char32_t, int32_t> lengths8[] = {{0, 1},       {0x7F, 1},      {0x80, 2},      {0x7FF, 2},
                                                     {0x800, 3},   {0xD800, 3},    {0xFFFF, 3},    {0x10000, 4},
                                                     {0x10FFFF, 4}, {0x110000, 0}, {0xFFFFFFFF, 0}};
    for (const auto& [codePoint, length] : lengths8)
        EXPECT_EQ(utf8EncodedLength(codePoint), length) << std::hex << uint32_t(codePoint);
    const std::pair<char32_t, int32_t> lengths16[] = {{0, 2},        {0xD7FF, 2},   {0xD800, 0},    {0xDFFF, 0},
                                                      {0xE000, 2},   {0xFFFF, 2},   {0x10000, 4},   {0x10FFFF, 4},
                                                      {0x110000, 0}};
    for (const auto& [codePoint, length] : lengths16)
        EXPECT_EQ(utf16EncodedLength(codePoint), length) << std::hex << uint32_t(codePoint);

    uint8_t buffer[8] = {};
    EXPECT_EQ(utf8Encode(0x20AC, buffer, 8, 1), 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer + 1, buffer + 4), (std::vector<uint8_t>{0xE2, 0x82, 0xAC}));
    EXPECT_EQ(utf8Encode(0x1F600, buffer, 8, 5), 5); // three bytes of room
    EXPECT_EQ(buffer[5], 0);
    EXPECT_EQ(utf8Encode(0x110000, buffer, 8, 0), 0);
    EXPECT_EQ(utf16Encode(0x1F600, buffer, 8, 2), 6);
    EXPECT_EQ(std::vector<uint8_t>(buffer + 2, buffer + 6), unitsToBytes({0xD83D, 0xDE00}));
    EXPECT_EQ(utf16Encode(0xDC00, buffer, 8, 0), 0);
    EXPECT_EQ(utf16Encode(0x41, buffer, 8, 7), 7); // one byte of room
    EXPECT_EQ(utf16Encode(0x41, buffer, 8, 6), 8);
}

namespace {

// ICU replaces what it cannot read by U+FFFD; ours drops it. Removing U+FFFD on both sides
// makes the two comparable.
std::u16string withoutReplacement(std::u16string text) {
    std::erase(text, u'\uFFFD');
    return text;
}

std::string withoutReplacement(std::string text) {
    for (size_t at; (at = text.find("\xEF\xBF\xBD")) != std::string::npos;)
        text.erase(at, 3);
    return text;
}

std::string randomUTF8ish(std::mt19937_64& random) {
    std::string text;
    const int parts = int(random() % 40);
    for (int i = 0; i < parts; ++i) {
        switch (random() % 4) {
        case 0:
            text += char(random() % 256);
            break;
        case 1: {
            const char32_t codePoint = char32_t(random() % 0x110000);
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
                break;
            uint8_t bytes[4];
            const int32_t n = utf8Encode(codePoint, bytes, 4, 0);
            text.append(reinterpret_cast<char*>(bytes), size_t(n));
            break;
        }
        default: {
            static const uint8_t tricky[] = {0xC0, 0xC1, 0xC2, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0x80, 0x9F, 0xA0, 0xBF};
            text += char(tricky[random() % sizeof tricky]);
        }
        }
    }
    return text;
}

} // namespace

// ICU reads the same characters out of well-formed and broken UTF-8 and UTF-16.
TEST(StringConv, UTFConversionsAgreeWithICU) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 3000; ++i) {
        const std::string utf8 = randomUTF8ish(random);
        std::u16string expected(utf8.size() + 1, u'\0');
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(expected.data(), int32_t(expected.size()), &length, utf8.data(), int32_t(utf8.size()),
                             0xFFFD, nullptr, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        expected.resize(size_t(length));
        const std::u16string ours = wideStringFromUTF8(utf8);
        EXPECT_EQ(withoutReplacement(ours), withoutReplacement(expected));
        EXPECT_EQ(ours.find(u'\uFFFD') == std::u16string::npos, utf8.find("\xEF\xBF\xBD") == std::string::npos);

        int32_t byteLength = -1;
        const std::unique_ptr<char16_t[]> buffer = wideFromUTF8(utf8.data(), int32_t(utf8.size()), byteLength);
        EXPECT_EQ(byteLength, int32_t(ours.size() * 2));
        EXPECT_EQ(std::u16string(buffer.get(), ours.size() + 1), ours + u'\0');

        // Back: random units, lone surrogates among them.
        std::u16string wide = ours;
        for (int k = int(random() % 4); k > 0; --k)
            wide.insert(wide.begin() + std::ptrdiff_t(random() % (wide.size() + 1)), char16_t(0xD800 + random() % 0x800));
        std::string back(wide.size() * 3 + 1, '\0');
        status = U_ZERO_ERROR;
        u_strToUTF8WithSub(back.data(), int32_t(back.size()), &length, wide.data(), int32_t(wide.size()), 0xFFFD,
                           nullptr, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        back.resize(size_t(length));
        const std::string ours8 = utf8StringFromWide(wide);
        EXPECT_EQ(withoutReplacement(ours8), withoutReplacement(back));
        const std::unique_ptr<char[]> buffer8 = utf8FromWide(wide.data(), int32_t(wide.size() * 2), byteLength);
        EXPECT_EQ(std::string(buffer8.get(), size_t(byteLength)), ours8);
        EXPECT_EQ(buffer8[size_t(byteLength)], 0);
    }
}

TEST(StringConv, WholeTextConversionsMeasureTerminatedInput) {
    int32_t byteLength = -1;
    const std::unique_ptr<char16_t[]> wide = wideFromUTF8("a\xC3\xA9\xF0\x9F\x98\x80", -1, byteLength);
    EXPECT_EQ(byteLength, 8);
    EXPECT_EQ(std::u16string(wide.get()), u"a\u00E9\U0001F600");
    const std::unique_ptr<char[]> narrow = utf8FromWide(u"a\u00E9\U0001F600", -1, byteLength);
    EXPECT_EQ(byteLength, 7);
    EXPECT_STREQ(narrow.get(), "a\xC3\xA9\xF0\x9F\x98\x80");
    const std::unique_ptr<char[]> none = utf8FromWide(nullptr, -1, byteLength);
    EXPECT_EQ(byteLength, 0);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(utf8StringFromWide(u"x\xD800y"), "xy");
    EXPECT_EQ(wideStringFromUTF8("x\xFFy"), u"xy");
}
