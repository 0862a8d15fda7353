#pragma once

#include "tessel/CDateTime.h"
#include "tessel/CException.h"
#include "tessel/CParserBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A date text that is no RFC 2822 date; the message says which part is wrong.
class CDateTimeParserRFC2822Exception : public CException {
public:
    explicit CDateTimeParserRFC2822Exception(const String& message);
    CDateTimeParserRFC2822Exception(const CDateTimeParserRFC2822Exception& other);
};

// Reads RFC 2822 dates as mail and feeds write them: "Sat, 01 May 2010 10:20:30 +0200".
// Every part is required, the day name and the zone included; the seconds may be left
// out. The result's zone is the offset in minutes for "+hhmm" / "-hhmm",
// CDateTime::ZONE_UTC for "UT" and "GMT", and CDateTime::ZONE_NONE for a bare number.
// One parser serves one text after another.
class CDateTimeParserRFC2822 : public CParserBase {
public:
    CDateTimeParserRFC2822();
    ~CDateTimeParserRFC2822() override;

    // CDateTimeParserRFC2822Exception for a wrong part, CParseError from the character
    // helpers (a missing "," or ":", the end of the text).
    P<CDateTime> parse(const String& text);

private:
    void reset();
    // Up to three characters up to the next digit.
    String readName();
    // All consecutive digits; `count` gets how many there were.
    int32_t readNumber(int32_t& count);
    void parseTime();
    void parseZone();

    String m_dayName;
    String m_monthName;
    String m_zoneName;
    int32_t m_zoneNumber = 0;
    int32_t m_year = 0;
    int32_t m_month = 0;
    int32_t m_day = 0;
    int32_t m_hour = 0;
    int32_t m_minute = 0;
    int32_t m_second = 0;
    int32_t m_zone = CDateTime::ZONE_NONE;
};

} // namespace tessel
