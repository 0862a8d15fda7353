#include "tessel/CDateTimeParserRFC2822.h"

#include "tessel/CStringInStream.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <string>

namespace tessel {

namespace {

const char16_t* const kDayNames[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
const char16_t* const kMonthNames[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Counting stops adding to the value here, so a long run of digits cannot overflow; such a
// run has the wrong count anyway.
constexpr int32_t kNumberLimit = 100000000;

[[noreturn]] void fail(const char16_t* message) {
    throw CDateTimeParserRFC2822Exception(String(message));
}

bool isBlank(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

} // namespace

CDateTimeParserRFC2822Exception::CDateTimeParserRFC2822Exception(const String& message)
    : CException(message, u"RFC2822 DateTime Parser Exception") {}

CDateTimeParserRFC2822Exception::CDateTimeParserRFC2822Exception(const CDateTimeParserRFC2822Exception& other) =
    default;

CDateTimeParserRFC2822::CDateTimeParserRFC2822() {
    reset();
}

CDateTimeParserRFC2822::~CDateTimeParserRFC2822() = default;

void CDateTimeParserRFC2822::reset() {
    m_dayName = String(u"");
    m_monthName = String(u"");
    m_zoneName = String(u"");
    m_zoneNumber = 0;
    m_year = m_month = m_day = m_hour = m_minute = m_second = 0;
    m_zone = CDateTime::ZONE_NONE;
}

P<CDateTime> CDateTimeParserRFC2822::parse(const String& text) {
    String wide = toWChar(text);
    std::u16string units(size_t(wide->getByteLength()) / 2, u'\0');
    std::memcpy(units.data(), wide->getData(), units.size() * 2);
    m_input = make<CPeekableInStream>(make<CStringInStream>(units.c_str()));
    reset();

    skipWhitespace();
    String dayName = readName();
    bool knownDay = false;
    for (const char16_t* name : kDayNames)
        knownDay = knownDay || dayName == String(name);
    if (!knownDay)
        fail(u"No valid day name found");
    expectChar(u',');
    m_dayName = dayName;

    skipWhitespace();
    int32_t count = 0;
    if (!isDigitNext())
        fail(u"No valid day found");
    int32_t day = readNumber(count);
    if (count != 2 || day < 1 || day > 31)
        fail(u"No valid day found");
    m_day = day;

    skipWhitespace();
    String monthName = readName();
    for (int32_t i = 0; i < 12 && m_month == 0; ++i) {
        if (monthName == String(kMonthNames[i]))
            m_month = i + 1;
    }
    if (m_month == 0)
        fail(u"No valid month name found");
    m_monthName = monthName;

    skipWhitespace();
    if (!isNonZeroDigitNext())
        fail(u"No valid year found");
    int32_t year = readNumber(count);
    if (count != 4)
        fail(u"No valid year found");
    m_year = year;

    skipWhitespace();
    parseTime();
    skipWhitespace();
    parseZone();
    return make<CDateTime>(m_year, m_month, m_day, m_hour, m_minute, m_second, m_zone);
}

void CDateTimeParserRFC2822::parseTime() {
    int32_t count = 0;
    if (!isDigitNext())
        fail(u"No valid hour found");
    int32_t hour = readNumber(count);
    if (count != 2 || hour > 23)
        fail(u"No valid hour found");
    m_hour = hour;
    expectChar(u':');
    int32_t minute = isDigitNext() ? readNumber(count) : -1;
    if (minute < 0 || count != 2 || minute > 59)
        fail(u"No valid minute found");
    m_minute = minute;
    if (hasMore() && readChar() == u':') {
        skipChars(1);
        int32_t second = isDigitNext() ? readNumber(count) : -1;
        if (second < 0 || count != 2 || second > 60)
            fail(u"No valid second found");
        m_second = second;
    }
}

void CDateTimeParserRFC2822::parseZone() {
    char16_t first = readChar();
    if (first == u'+' || first == u'-') {
        skipChars(1);
        int32_t count = 0;
        int32_t number = isDigitNext() ? readNumber(count) : -1;
        if (number < 0 || count != 4)
            fail(u"No valid zone found");
        // Offsets of a day or more would read as UTC or local time, not as offsets.
        int32_t hours = number / 100;
        int32_t minutes = number % 100;
        if (hours > 23 || minutes > 59)
            fail(u"No valid zone found");
        m_zoneNumber = first == u'-' ? -number : number;
        m_zone = (first == u'-' ? -1 : 1) * (hours * 60 + minutes);
        return;
    }
    if (digitValue(first, false) >= 0)
        return;
    String name = readName();
    if (name == String(u"UT") || name == String(u"GMT")) {
        m_zoneName = name;
        m_zone = CDateTime::ZONE_UTC;
        return;
    }
    fail(u"No valid zone found");
}

String CDateTimeParserRFC2822::readName() {
    std::u16string name;
    while (name.size() < 3 && !isDigitNext()) {
        name += readChar();
        skipChars(1);
    }
    // A short name may have taken the blank that ends it ("UT ").
    while (!name.empty() && isBlank(name.back()))
        name.pop_back();
    return fromWChar(name.data(), int32_t(name.size()));
}

int32_t CDateTimeParserRFC2822::readNumber(int32_t& count) {
    int32_t value = 0;
    count = 0;
    while (isDigitNext()) {
        int32_t digit = digitValue(readChar(), true);
        skipChars(1);
        if (value < kNumberLimit)
            value = value * 10 + digit;
        ++count;
    }
    return value;
}

} // namespace tessel
