#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A calendar date and time, broken down, with a time-zone marker. Fields are stored
// as given, without range checks. Local time is this computer's, as the time manager
// reads it (TZ honoured).
class CDateTime : public CObject {
public:
    // Zone values other than an offset in minutes (east positive).
    static constexpr int32_t ZONE_UTC = 1440;
    // No stated zone: the fields are this computer's local time.
    static constexpr int32_t ZONE_NONE = -1440;

    // All fields 0, no stated zone.
    CDateTime();
    CDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
              int32_t zone);
    CDateTime(const CDateTime& other);
    CDateTime& operator=(const CDateTime& other);
    // From a 32-bit DOS date-and-time word as ZIP and FAT store it (higher bits are
    // ignored, so a sign-extended word reads back); no stated zone.
    explicit CDateTime(uint64_t dosDateTime);

    // From microseconds (or milliseconds) since 1900-01-01 00:00 UTC; sub-second parts
    // are dropped. Local values carry the local offset in effect as their zone.
    static P<CDateTime> fromLocalTime(int64_t micros);
    static P<CDateTime> fromLocalTimeMillis(int64_t millis);
    static P<CDateTime> fromUTCTime(int64_t micros);
    static P<CDateTime> fromUTCTimeMillis(int64_t millis);
    // From seconds since 1970-01-01 00:00 UTC.
    static P<CDateTime> fromUnixTime(int64_t seconds);
    static P<CDateTime> nowLocal();
    static P<CDateTime> nowUTC();

    // The DOS word, sign-extended; years are clamped to 1980 to 2107, the range it holds.
    int64_t toDOSDateTime() const;
    // Microseconds since 1900-01-01 00:00 UTC: UTC fields as they are, fields with a
    // stated zone as UTC minus the zone, others as local time.
    int64_t toTimestamp() const;
    // toTimestamp / 1000, rounded toward zero.
    int64_t toTimestampMillis() const;
    // The same instant with zone UTC; a UTC value gives an equal copy.
    P<CDateTime> toUTC() const;
    // The pattern with each of %d %F %H %m %M %R %S %T %x %X %y %Y %z replaced; other
    // text stays. "%z" stays as it is for a value without a stated zone.
    String format(const String& pattern) const;

    int32_t getYear() const { return m_year; }
    int32_t getMonth() const { return m_month; }
    int32_t getDay() const { return m_day; }
    int32_t getHour() const { return m_hour; }
    int32_t getMinute() const { return m_minute; }
    int32_t getSecond() const { return m_second; }
    int32_t getZone() const { return m_zone; }

private:
    bool hasStatedOffset() const;

    int32_t m_year = 0;
    int32_t m_month = 0;
    int32_t m_day = 0;
    int32_t m_hour = 0;
    int32_t m_minute = 0;
    int32_t m_second = 0;
    int32_t m_zone = ZONE_NONE;
};

} // namespace tessel
