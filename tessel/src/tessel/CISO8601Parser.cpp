#include "tessel/CISO8601Parser.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"
#include "tessel/CStringInStream.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <string>

namespace tessel {

namespace {

constexpr int64_t kFractionLimit = INT64_MAX / 10 - 9;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

CISO8601Parser::CISO8601Parser() = default;

CISO8601Parser::~CISO8601Parser() = default;

P<CDateTime> CISO8601Parser::parse(const String& text) {
    String wide = toWChar(text);
    std::u16string units(size_t(wide->getByteLength()) / 2, u'\0');
    std::memcpy(units.data(), wide->getData(), units.size() * 2);
    m_input = make<CPeekableInStream>(make<CStringInStream>(units.c_str()));
    // A date alone must not take the time or zone of the text before.
    reset();
    parseDate();
    if (hasMore())
        parseTime();
    return make<CDateTime>(m_year, m_month, m_day, m_hour, m_minute, m_second,
                           m_zoneMarker ? CDateTime::ZONE_UTC : m_zoneOffset);
}

void CISO8601Parser::reset() {
    m_zoneMarker = true;
    m_century = m_decade = m_yearDigit = -1;
    m_zoneOffset = 0;
    m_year = m_month = m_day = m_hour = m_minute = m_second = -1;
    m_fraction = 0;
}

void CISO8601Parser::parseDate() {
    if (!isDigitNext())
        failAt(u"'date-century' must be 2 digits (00-99) at '%d'");
    m_century = readTwoDigits();
    if (m_century < 0)
        failAt(u"'date-century' must be 2 digits (00-99) at '%d'");
    if (!isDigitNext())
        failAt(u"'date-decade' must be 1 digits (0-9) at '%d'");
    m_decade = digitValue(readChar(), true);
    skipChars(1);
    if (!isDigitNext())
        failAt(u"'date-decade' must be 1 digits (0-9) at '%d'");
    m_yearDigit = digitValue(readChar(), true);
    skipChars(1);
    m_year = m_century * 100 + m_decade * 10 + m_yearDigit;

    if (readChar() == u'-')
        skipChars(1);
    char16_t next = readChar();
    if (!isDigit(next))
        failFound(u"'datepart-fullyear' expected ':' or '' but '%s' found at '%d'", next);
    m_month = readTwoDigits();
    if (m_month < 1 || m_month > 12)
        failNear(u"No valid month found");

    if (readChar() == u'-')
        skipChars(1);
    next = readChar();
    if (!isDigit(next))
        failFound(u"'datespec-full' expected '-' or '' but '%s' found at '%d'", next);
    m_day = readTwoDigits();
    if (m_day < 1 || m_day > 31)
        failNear(u"No valid day found");
}

void CISO8601Parser::parseTime() {
    char16_t separator = readChar();
    if (separator != u' ' && separator != u'T')
        failNear(u"' ' or 'T' expected");
    skipChars(1);
    m_hour = readHour();
    skipOptionalColon();
    m_minute = readMinutes();
    skipOptionalColon();
    int32_t second = isDigitNext() ? readTwoDigits() : -1;
    if (second < 0)
        failAt(u"Time seconds must be 2 digits at '%d'");
    if (second > 60)
        failAt(u"Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed at '%d'");
    m_second = second;

    if (hasMore() && (readChar() == u',' || readChar() == u'.')) {
        skipChars(1);
        while (isDigitNext()) {
            int32_t digit = digitValue(readChar(), true);
            skipChars(1);
            // Only the digits that fit are kept; the fraction is not part of the result.
            if (m_fraction < kFractionLimit)
                m_fraction = m_fraction * 10 + digit;
        }
    }
    if (hasMore())
        parseZone();
}

void CISO8601Parser::parseZone() {
    char16_t sign = readChar();
    if (sign == u'Z')
        return;
    m_zoneMarker = false;
    if (sign != u'+' && sign != u'-')
        return;
    skipChars(1);
    int32_t hours = readHour();
    if (hasMore() && readChar() == u':')
        skipChars(1);
    int32_t minutes = readMinutes();
    int32_t offset = hours * 60 + minutes;
    // A whole day or more would read as UTC or as local time, not as an offset.
    if (offset >= CDateTime::ZONE_UTC)
        failAt(u"Time zone offset only 00:00-23:59 allowed at '%d'");
    m_zoneOffset = sign == u'-' ? -offset : offset;
}

int32_t CISO8601Parser::readTwoDigits() {
    int32_t value = 0;
    for (int i = 0; i < 2; ++i) {
        if (!isDigitNext())
            return -1;
        value = value * 10 + digitValue(readChar(), true);
        skipChars(1);
    }
    return value;
}

int32_t CISO8601Parser::readHour() {
    int32_t hour = isDigitNext() ? readTwoDigits() : -1;
    if (hour < 0)
        failAt(u"Time hour must be 2 digits at '%d'");
    if (hour > 24)
        failAt(u"Time hour only 00-24 allowed at '%d'");
    return hour;
}

int32_t CISO8601Parser::readMinutes() {
    int32_t minutes = isDigitNext() ? readTwoDigits() : -1;
    if (minutes < 0)
        failAt(u"Time minutes must be 2 digits at '%d'");
    if (minutes > 59)
        failAt(u"Time minutes only 00-59 allowed at '%d'");
    return minutes;
}

void CISO8601Parser::skipOptionalColon() {
    if (readChar() == u':')
        skipChars(1);
    char16_t next = readChar();
    if (!isDigit(next))
        failFound(u"'timespec-hour' expected ':' or '' but '%s' found at '%d'", next);
}

int64_t CISO8601Parser::position() {
    return input()->getPosition();
}

void CISO8601Parser::failAt(const char16_t* format) {
    CStringFormat message{String(format)};
    message.pushInt64(position());
    throw CParseError(message.getString());
}

void CISO8601Parser::failFound(const char16_t* format, char16_t found) {
    CStringFormat message{String(format)};
    message.pushString(fromWChar(&found, 1)).pushInt64(position());
    throw CParseError(message.getString());
}

void CISO8601Parser::failNear(const char16_t* text) {
    CStringFormat message{String(u"%s (%d)")};
    message.pushString(String(text)).pushInt64(position());
    throw CParseError(message.getString());
}

} // namespace tessel
