// The paths that walk code units and blocks directly, checked at their own edges against
// the character-by-character forms they stand in for.
#include "CoreTestText.h"

#include "tessel/CBase64InStream.h"
#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CXmlDocument.h"
#include "tessel/CXmlNode.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/byteText.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tessel;

namespace {

std::u16string unitsOf(const String& text) {
    const String wide = toWChar(text);
    std::u16string units(size_t(wide->getByteLength() / 2), u'\0');
    std::memcpy(units.data(), wide->getData(), units.size() * 2);
    return units;
}

std::string bytesOf(const String& text) {
    const String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

P<CMemoryIOStream> streamOf(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

// Base64 as coreutils writes it, with padding.
std::string paddedBase64(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t group = uint32_t(uint8_t(bytes[i])) << 16 | (left > 1 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0) |
                               (left > 2 ? uint32_t(uint8_t(bytes[i + 2])) : 0);
        text += alphabet[group >> 18];
        text += alphabet[(group >> 12) & 63];
        text += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? alphabet[group & 63] : '=';
    }
    return text;
}

std::string decoded(const std::string& text) {
    P<CBase64InStream> in = make<CBase64InStream>(streamOf(text).get());
    std::string out;
    char buffer[5];
    for (int32_t got; (got = in->read(buffer, 5)) > 0;)
        out.append(buffer, size_t(got));
    return out;
}

} // namespace

TEST(CodeUnitPaths, TranscodingSkipsWhatDoesNotDecodeAndDropsWhatTheTargetCannotHold) {
    struct Case {
        std::string utf8;
        std::u16string units;
    };
    const Case cases[] = {
        {"plain ascii", u"plain ascii"},
        {"\xC3\xA9t\xC3\xA9", u"\u00e9t\u00e9"},
        // A four-byte sequence becomes a surrogate pair.
        {"a\xF0\x9F\x92\xBF" "b", u"a\U0001F4BFb"},
        // An encoded surrogate decodes but has no place in UTF-16.
        {"x\xED\xA0\x80y", u"xy"},
        // Stray continuation bytes, a bare C0 lead, bytes no sequence starts with and a
        // sequence cut off at the end are skipped byte by byte.
        {"\x80q\xC0\x80r\xFF\xFEs\xE2\x82", u"qrs"},
        // The lenient decoder takes a longer form than needed.
        {"\xC1\x81", u"A"},
    };
    for (const Case& c : cases) {
        const String text = fromUTF8(c.utf8.data(), int32_t(c.utf8.size()));
        EXPECT_EQ(unitsOf(text), c.units) << c.utf8;
        EXPECT_EQ(toWChar(text)->getLength(), fromWChar(c.units.data(), int32_t(c.units.size()))->getLength());
    }

    // UTF-16 into UTF-8: lone surrogates, a high one at the very end included, are skipped.
    const char16_t lone[] = {u'a', 0xDC00, u'b', 0xD800, u'c', 0xD83D, 0xDCBF, 0xD800};
    const String wide = fromWChar(lone, 8);
    EXPECT_EQ(wide->getLength(), 4);
    EXPECT_EQ(bytesOf(wide), "abc\xF0\x9F\x92\xBF");
    EXPECT_EQ(toUTF8(wide)->getLength(), 4);
}

TEST(CodeUnitPaths, ComparisonFollowsCodePointsAlsoAroundSurrogates) {
    const String bmpLast = fromWChar(u"a\uFFFF");
    const String astral = fromWChar(u"a\U00010000");
    // By units U+FFFF sorts after the pair's high surrogate; by code points it comes first.
    EXPECT_LT(bmpLast->compare(astral), 0);
    EXPECT_GT(astral->compare(bmpLast), 0);
    EXPECT_EQ(astral->compare(fromWChar(u"a\U00010000")), 0);
    EXPECT_LT(fromWChar(u"ab")->compare(fromWChar(u"abc")), 0);
    EXPECT_GT(fromWChar(u"abc")->compare(fromWChar(u"ab")), 0);
    EXPECT_LT(fromWChar(u"abc")->compare(fromWChar(u"abd")), 0);
    EXPECT_EQ(fromWChar(u"")->compare(fromWChar(u"")), 0);
    // A text whose rest is only a lone surrogate has no more characters than the other.
    const char16_t withLone[] = {u'a', u'b', 0xDC00};
    EXPECT_EQ(fromWChar(withLone, 3)->compare(fromWChar(u"ab")), 0);
}

TEST(CodeUnitPaths, SearchOverUnitsAgreesWithTheCharacterSearch) {
    // No letters: the case-insensitive search walks characters and must find the same.
    std::mt19937 random(7);
    std::u16string base;
    for (int i = 0; i < 5000; ++i)
        base += char16_t(u"0123456789-+.,"[random() % 14]);
    const std::u16string patterns[] = {u"0", u"12", u"-+", u"999", u"0.1,2", u"\U0001F4BF", u"\u20ac"};
    const std::vector<String> texts = {
        fromUTF8(bytesOf(fromWChar(base.c_str())).c_str()),                // all-ASCII UTF-8
        fromWChar(base.c_str()),                                           // UTF-16
        fromUTF8(bytesOf(fromWChar((base + u"\u20ac" + base).c_str())).c_str()),    // UTF-8, not ASCII
        fromWChar((base + u"\U0001F4BF" + base + u"\u20ac").c_str()),      // UTF-16 with a pair
    };
    for (const String& text : texts) {
        for (const std::u16string& pattern : patterns) {
            const String wanted = fromWChar(pattern.c_str());
            for (int32_t start : {0, 1, 777, text->getLength() / 2, text->getLength()}) {
                const IString::Position fast = text->find(wanted, start);
                const IString::Position slow = text->findNoCase(wanted, start);
                EXPECT_EQ(fast.index, slow.index) << textOf(wanted) << " from " << start;
                EXPECT_EQ(fast.offset, slow.offset) << textOf(wanted) << " from " << start;
            }
            EXPECT_EQ(text->count(wanted), text->countNoCase(wanted)) << textOf(wanted);
            const String replaced = text->replace(wanted, String(u"<\u00e9>"));
            const String replacedSlow = text->replaceNoCase(wanted, String(u"<\u00e9>"));
            EXPECT_EQ(unitsOf(replaced), unitsOf(replacedSlow)) << textOf(wanted);
            EXPECT_EQ(replaced->getLength(), replacedSlow->getLength());
        }
    }
    // A text that ends in the middle of the pattern.
    EXPECT_EQ(fromUTF8("abcab")->find("abc", 1).index, -1);
    EXPECT_EQ(fromUTF8("abcab")->count("ab"), 2);
    EXPECT_EQ(textOf(fromUTF8("abab")->replace("ab", "xyz")), "xyzxyz");
}

TEST(CodeUnitPaths, Base64DecodesEveryPaddingWithWhiteSpaceAnywhere) {
    std::mt19937 random(11);
    for (size_t length = 0; length <= 40; ++length) {
        std::string bytes(length, '\0');
        for (char& b : bytes)
            b = char(random());
        const std::string padded = paddedBase64(bytes);
        std::string unpadded = padded.substr(0, padded.find('='));
        EXPECT_EQ(decoded(padded), bytes) << length;
        EXPECT_EQ(decoded(unpadded), bytes) << length;
        // White space inside groups, between them and before the padding.
        for (size_t every : {1, 3, 4, 5}) {
            std::string spaced;
            for (size_t i = 0; i < padded.size(); ++i) {
                if (i % every == every - 1)
                    spaced += (i % 2) ? "\r\n" : " ";
                spaced += padded[i];
            }
            EXPECT_EQ(decoded(spaced), bytes) << length << " every " << every;
            const P<IMemoryBlock> block = decodeBase64(spaced.data(), int(spaced.size()));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize())), bytes);
        }
    }
    EXPECT_THROW(decodeBase64("QUJD\x01", 5), CParseError);
    EXPECT_THROW(decodeBase64("Q=UD", 4), CParseError);
    // A padded third character ends the group whatever the fourth is.
    const P<IMemoryBlock> early = decodeBase64("QQ=xQUJD", 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(early->getData()), size_t(early->getSize())), "AABC");
}

TEST(CodeUnitPaths, XmlInAnyOtherFormThanPlainUTF8GoesThroughTheTextReader) {
    auto rootText = [](const std::string& bytes) {
        P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
        document->load(*streamOf(bytes));
        return textOf(document->getRoot()->getText());
    };
    EXPECT_EQ(rootText("<a>\xC3\xA9t\xC3\xA9</a>"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(rootText("\xEF\xBB\xBF<a>x</a>"), "x");
    // A longer form than needed, an encoded surrogate and a stray byte read as the reader has them.
    EXPECT_EQ(rootText("<a>\xC1\x81\xED\xA0\x80z\xFF</a>"), "Az");
    // UTF-16 with its mark.
    const std::string utf16("\xFF\xFE<\0a\0>\0q\0<\0/\0a\0>\0", 18);
    EXPECT_EQ(rootText(utf16), "q");
}
