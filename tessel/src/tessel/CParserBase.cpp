#include "tessel/CParserBase.h"

#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/stringConv.h"

#include <cstdint>

namespace tessel {

namespace {

String charText(char16_t c) {
    return fromWChar(&c, 1);
}

} // namespace

CParserBase::CParserBase() = default;

CParserBase::~CParserBase() = default;

CPeekableInStream* CParserBase::input() {
    if (!m_input)
        throw CInvalidObjectStateError(u"the parser has no input", this);
    return m_input;
}

char16_t CParserBase::readChar() {
    CPeekableInStream* stream = input();
    if (stream->isEnd())
        throw CParseError(u"unexpected end of stream");
    uint8_t bytes[2];
    if (stream->peek(bytes, 2) < 2) {
        stream->resetPeek();
        throw CParseError(u"unexpected end of stream");
    }
    return char16_t(bytes[0] | bytes[1] << 8);
}

void CParserBase::skipChars(int32_t count) {
    if (count < 0 || count > INT32_MAX / 2)
        throw CInvalidArgError(u"count", u"CParserBase::skipChars", this);
    input()->skipExactly(count * 2);
}

void CParserBase::skipWhitespace() {
    while (hasMore()) {
        char16_t c = readChar();
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ')
            break;
        skipChars(1);
    }
    if (!hasMore())
        throw CParseError(u"end of stream found while advancing ignored chars");
}

void CParserBase::expectChar(char16_t expected) {
    CPeekableInStream* stream = input();
    if (stream->isEnd())
        throw CParseError(u"unexspected end of stream");
    uint8_t bytes[2];
    stream->readExactly(bytes, 2);
    char16_t found = char16_t(bytes[0] | bytes[1] << 8);
    if (found != expected) {
        CStringFormat format(u"Expected char '%s' not found at postion %d - found '%s'");
        format.pushString(charText(expected)).pushInt64(stream->getPosition()).pushString(charText(found));
        throw CParseError(format.getString());
    }
}

void CParserBase::expectCharNoCase(char16_t expected) {
    const CCharacterTables& tables = CCharacterTables::get();
    char16_t upper = char16_t(tables.toUpper(expected));
    char16_t lower = char16_t(tables.toLower(expected));
    char16_t next = readChar();
    if (next == upper)
        expectChar(upper);
    else if (next == lower)
        expectChar(lower);
    else
        expectChar(expected);
}

bool CParserBase::hasMore() {
    return !input()->isEnd();
}

bool CParserBase::isDigitNext() {
    return hasMore() && digitValue(readChar(), false) >= 0;
}

bool CParserBase::isZeroNext() {
    return hasMore() && readChar() == u'0';
}

bool CParserBase::isNonZeroDigitNext() {
    return hasMore() && digitValue(readChar(), false) > 0;
}

int CParserBase::digitValue(char16_t c, bool raise) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (raise)
        throw CParseError(u"not a number value");
    return -1;
}

} // namespace tessel
