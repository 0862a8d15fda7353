#pragma once

#include "tessel/CDateTime.h"
#include "tessel/CParserBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Reads ISO 8601 / RFC 3339 timestamps ("2010-05-01T10:20:30+02:00", "20100501T102030").
// The result's zone is CDateTime::ZONE_UTC for "Z" or no zone, else the offset in minutes;
// a date alone gives hour, minute and second -1. Text after a complete timestamp is not
// read. Failures raise CParseError; one parser serves one text after another.
class CISO8601Parser : public CParserBase {
public:
    CISO8601Parser();
    ~CISO8601Parser() override;

    P<CDateTime> parse(const String& text);

private:
    void reset();
    void parseDate();
    void parseTime();
    void parseZone();
    // Two digits when both are there, else -1 with the stream after what was read.
    int32_t readTwoDigits();
    int32_t readHour();
    int32_t readMinutes();
    // Consumes ":" when it comes next; a digit must follow either way.
    void skipOptionalColon();
    int64_t position();
    [[noreturn]] void failAt(const char16_t* format);
    [[noreturn]] void failFound(const char16_t* format, char16_t found);
    [[noreturn]] void failNear(const char16_t* text);

    bool m_zoneMarker = true;
    int32_t m_century = -1;
    int32_t m_decade = -1;
    int32_t m_yearDigit = -1;
    int32_t m_zoneOffset = 0;
    int32_t m_year = -1;
    int32_t m_month = -1;
    int32_t m_day = -1;
    int32_t m_hour = -1;
    int32_t m_minute = -1;
    int32_t m_second = -1;
    int64_t m_fraction = 0;
};

} // namespace tessel
