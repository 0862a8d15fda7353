#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CParserBase.h"
#include "tessel/CPeekableInStream.h"
#include "tessel/CStreamError.h"
#include "tessel/CStringInStream.h"
#include "tessel/ISignal.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessel;

namespace {

P<CMemoryIOStream> bytesStream(const std::string& bytes) {
    P<CMemoryIOStream> stream = make<CMemoryIOStream>();
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

P<CPeekableInStream> peekable(const std::string& bytes) {
    return make<CPeekableInStream>(bytesStream(bytes));
}

std::string peekText(CPeekableInStream* stream, int32_t count) {
    std::string out(size_t(count), '\0');
    out.resize(size_t(stream->peek(out.data(), count)));
    return out;
}

std::string readText(CPeekableInStream* stream, int32_t count) {
    std::string out(size_t(count), '\0');
    out.resize(size_t(stream->read(out.data(), count)));
    return out;
}

// A parser over a wide text, to reach the helpers.
class TextParser : public CParserBase {
public:
    explicit TextParser(const char16_t* text) { m_input = make<CPeekableInStream>(make<CStringInStream>(text)); }
    CPeekableInStream* stream() { return m_input; }
};

std::string messageOf(const CException& error) {
    return textOf(error.getMessage());
}

} // namespace

TEST(PeekableStream, PeeksContinueAndReadsReturnThePeekedBytes) {
    P<CPeekableInStream> stream = peekable("0123456789ab");
    EXPECT_EQ(peekText(stream, 3), "012");
    EXPECT_EQ(peekText(stream, 3), "345");
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readText(stream, 6), "012345");
    EXPECT_EQ(stream->getPosition(), 6);
    // Reading across the end of the look-ahead continues in the wrapped stream.
    EXPECT_EQ(peekText(stream, 2), "67");
    EXPECT_EQ(readText(stream, 5), "6789a");
    EXPECT_EQ(readText(stream, 5), "b");
    EXPECT_TRUE(stream->isEnd());
    EXPECT_EQ(peekText(stream, 4), "");
}

TEST(PeekableStream, PeekLeavesTheReadPositionAndMovesThePeekPosition) {
    P<CPeekableInStream> stream = peekable("abcdefghijklmnop");
    stream->skipExactly(2);
    EXPECT_EQ(peekText(stream, 10), "cdefghijkl");
    EXPECT_EQ(stream->getPeekPosition(), 12);
    EXPECT_EQ(stream->getPosition(), 2);
    EXPECT_EQ(stream->getSize(), 16);
    // A peek longer than what is left gives the rest.
    EXPECT_EQ(peekText(stream, 100), "cdefghijklmnop");
    EXPECT_FALSE(stream->isEnd());
}

TEST(PeekableStream, SkipsAndExactReadsUseTheLookAheadFirst) {
    P<CPeekableInStream> stream = peekable("0123456789");
    EXPECT_EQ(peekText(stream, 4), "0123");
    EXPECT_EQ(stream->skip(4), 4);
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_EQ(peekText(stream, 2), "45");
    stream->skipExactly(3);
    char buffer[3];
    stream->readExactly(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_TRUE(stream->isEnd());
    EXPECT_THROW(stream->readExactly(buffer, 1), CEndOfStreamError);
    EXPECT_THROW(stream->skipExactly(1), CEndOfStreamError);
    EXPECT_EQ(stream->skip(5), 0);
}

TEST(PeekableStream, ReadSomeStopsAtTheLookAhead) {
    P<CPeekableInStream> stream = peekable("abcdef");
    EXPECT_EQ(peekText(stream, 2), "ab");
    char buffer[6];
    EXPECT_EQ(stream->readSome(buffer, 6), 2);
    EXPECT_EQ(stream->readSome(buffer, 6), 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
}

TEST(PeekableStream, RejectsBadArguments) {
    P<CPeekableInStream> stream = peekable("abc");
    char buffer[2];
    EXPECT_THROW(stream->peek(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->peek(nullptr, 2), CInvalidArgError);
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(make<CPeekableInStream>(nullptr), CInvalidArgError);
}

TEST(PeekableStream, LongAlternationOfPeeksAndSkipsKeepsTheBytesInOrder) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += char('a' + i % 26);
    P<CPeekableInStream> stream = peekable(bytes);
    std::string seen;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string first = peekText(stream, 1);
        ASSERT_EQ(peekText(stream, 0), "");
        ASSERT_EQ(first, bytes.substr(i, 1));
        seen += first;
        stream->skipExactly(1);
    }
    EXPECT_EQ(seen, bytes);
    EXPECT_TRUE(stream->isEnd());
}

TEST(StringInStream, WideTextIsLittleEndianUnitsAndNarrowTextIsBytes) {
    P<CStringInStream> wide = make<CStringInStream>(u"ab\u20ac");
    EXPECT_EQ(wide->getSize(), 6);
    char buffer[6];
    wide->readExactly(buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), std::string("a\0b\0\xAC\x20", 6));
    EXPECT_TRUE(wide->isEnd());
    EXPECT_EQ(wide->getURI().get(), nullptr);

    P<CStringInStream> narrow = make<CStringInStream>("ab");
    EXPECT_EQ(narrow->getSize(), 2);
    EXPECT_EQ(narrow->getPosition(), 0);
    EXPECT_EQ(make<CStringInStream>(u"")->getSize(), 0);
}

TEST(ParserBase, ReadCharPeeksAndSkipCharsConsumes) {
    TextParser parser(u"xy");
    EXPECT_EQ(parser.readChar(), u'x');
    EXPECT_EQ(parser.readChar(), u'x');
    parser.skipChars(1);
    EXPECT_EQ(parser.readChar(), u'y');
    parser.skipChars(1);
    EXPECT_FALSE(parser.hasMore());
    try {
        parser.readChar();
        FAIL() << "no error at the end";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "unexpected end of stream");
    }
}

TEST(ParserBase, ExpectCharReportsWhatItFoundAndWhere) {
    TextParser parser(u"ab");
    parser.expectChar(u'a');
    try {
        parser.expectChar(u'c');
        FAIL() << "no error for a wrong character";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "Expected char 'c' not found at postion 4 - found 'b'");
    }
    try {
        parser.expectChar(u'c');
        FAIL() << "no error at the end";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "unexspected end of stream");
    }
    TextParser first(u"b");
    try {
        first.expectChar(u'a');
        FAIL() << "no error for a wrong character";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "Expected char 'a' not found at postion 2 - found 'b'");
    }
}

TEST(ParserBase, ExpectCharNoCaseTakesEitherCase) {
    TextParser parser(u"NuLlx");
    for (char16_t c : std::u16string(u"null"))
        parser.expectCharNoCase(c);
    EXPECT_THROW(parser.expectCharNoCase(u'y'), CParseError);
}

TEST(ParserBase, SkipWhitespaceStopsAtTheFirstOtherCharacterAndFailsAtTheEnd) {
    TextParser parser(u" \t\r\n z");
    parser.skipWhitespace();
    EXPECT_EQ(parser.readChar(), u'z');
    parser.skipWhitespace();
    EXPECT_EQ(parser.readChar(), u'z');
    TextParser blanks(u"   ");
    try {
        blanks.skipWhitespace();
        FAIL() << "no error for blanks only";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "end of stream found while advancing ignored chars");
    }
}

TEST(ParserBase, DigitTests) {
    TextParser parser(u"07a");
    EXPECT_TRUE(parser.isDigitNext());
    EXPECT_TRUE(parser.isZeroNext());
    EXPECT_FALSE(parser.isNonZeroDigitNext());
    parser.skipChars(1);
    EXPECT_TRUE(parser.isNonZeroDigitNext());
    EXPECT_FALSE(parser.isZeroNext());
    parser.skipChars(1);
    EXPECT_FALSE(parser.isDigitNext());
    parser.skipChars(1);
    EXPECT_FALSE(parser.isDigitNext());
    EXPECT_FALSE(parser.isZeroNext());
    EXPECT_FALSE(parser.isNonZeroDigitNext());

    EXPECT_EQ(CParserBase::digitValue(u'0', false), 0);
    EXPECT_EQ(CParserBase::digitValue(u'9', true), 9);
    EXPECT_EQ(CParserBase::digitValue(u'a', false), -1);
    try {
        CParserBase::digitValue(u'/', true);
        FAIL() << "no error for a non-digit";
    } catch (const CParseError& error) {
        EXPECT_EQ(messageOf(error), "not a number value");
    }
}

TEST(ParserBase, WithoutInputTheHelpersFailCleanly) {
    struct Empty : public CParserBase {};
    Empty parser;
    EXPECT_THROW(parser.readChar(), CInvalidObjectStateError);
    EXPECT_THROW(parser.hasMore(), CInvalidObjectStateError);
}

namespace {

P<IMemoryBlock> patternOf(const std::string& bytes) {
    return make<CMemoryBlock>(int32_t(bytes.size()), bytes.data());
}

// A stop query that answers yes from its n-th question on.
class StopAfter : public CObject, public virtual ISignal {
public:
    explicit StopAfter(int questions) : m_left(questions) {}
    void set() override { m_left = 0; }
    void reset() override {}
    bool isSet() override { return --m_left < 0; }
    bool wait(int64_t) override { return isSet(); }

private:
    int m_left;
};

} // namespace

TEST(PeekableStream, FindLooksAheadWithoutConsuming) {
    P<CPeekableInStream> stream = peekable("xxxxxabcxxabd");
    EXPECT_EQ(stream->find(patternOf("abc"), 100, nullptr), 5);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readText(stream, 3), "xxx");
    // Offsets count from the read position; a candidate that fails does not hide a later match.
    EXPECT_EQ(stream->find(patternOf("abd"), 100, nullptr), 7);
    EXPECT_EQ(stream->find(patternOf("xa"), 100, nullptr), 1);
    // The whole pattern must lie within the limit.
    EXPECT_EQ(stream->find(patternOf("abd"), 9, nullptr), -1);
    EXPECT_EQ(stream->find(patternOf("abd"), 10, nullptr), 7);
    EXPECT_EQ(stream->find(patternOf("zz"), 100, nullptr), -1);
    EXPECT_EQ(stream->find(patternOf(""), 100, nullptr), 0);
    EXPECT_EQ(readText(stream, 100), "xxabcxxabd");
}

TEST(PeekableStream, FindAfterAPeekStillCountsFromTheReadPosition) {
    P<CPeekableInStream> stream = peekable("0123456789");
    EXPECT_EQ(peekText(stream, 4), "0123");
    EXPECT_EQ(stream->find(patternOf("2"), 10, nullptr), 2);
    EXPECT_EQ(stream->getPeekPosition(), 0);
}

TEST(PeekableStream, AStopQueryEndsTheSearch) {
    // Every "n" is a candidate, so the search takes many steps.
    std::string bytes(2000, 'n');
    bytes += "needle";
    P<CPeekableInStream> stream = peekable(bytes);
    P<StopAfter> never = make<StopAfter>(1000000);
    EXPECT_EQ(stream->find(patternOf("needle"), 5000, never), 2000);
    P<StopAfter> soon = make<StopAfter>(3);
    EXPECT_EQ(stream->find(patternOf("needle"), 5000, soon), -1);
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(PeekableStream, FindOverALongStreamPeeksInPieces) {
    std::string bytes(300000, 'a');
    bytes.replace(200000, 3, "xyz");
    P<CPeekableInStream> stream = peekable(bytes);
    EXPECT_EQ(stream->find(patternOf("xyz"), 1 << 30, nullptr), 200000);
    EXPECT_EQ(stream->find(patternOf("xyz"), 200002, nullptr), -1);
    EXPECT_EQ(stream->find(patternOf("xyz"), 200003, nullptr), 200000);
    EXPECT_EQ(readText(stream, 4), "aaaa");
}

TEST(PeekableStream, ResetPeekReplaysAndDiscardDropsTheLookAhead) {
    P<CPeekableInStream> stream = peekable("abcdefgh");
    EXPECT_EQ(peekText(stream, 3), "abc");
    stream->resetPeek();
    EXPECT_EQ(stream->getPeekPosition(), 0);
    EXPECT_EQ(peekText(stream, 3), "abc");
    EXPECT_EQ(stream->skip(3), 3);
    EXPECT_EQ(peekText(stream, 2), "de");
    // The look-ahead "de" is dropped with the buffer: reading goes on in the wrapped stream.
    stream->discardPeekBuffer();
    EXPECT_EQ(readText(stream, 10), "fgh");
}
