#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A broken-down date and time.
struct DateTimeFields {
    int32_t year = 0;
    int32_t month = 0;       // 1 to 12
    int32_t day = 0;         // 1 to 31
    int32_t hour = 0;        // 0 to 23
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0; // 0 to 999
    int32_t microsecond = 0; // 0 to 999, the part below the millisecond
    int32_t dayOfWeek = 0;   // 0 Sunday to 6 Saturday
    int32_t offsetMinutes = 0; // local time minus UTC, east positive
    int64_t standardOffset = 0; // microseconds: the zone's offset without daylight saving
    int64_t offset = 0;         // microseconds: the offset actually applied
};

// The clock and the calendar. Time values are signed 64-bit microseconds (or, in the
// Millis forms, milliseconds) since 1900-01-01 00:00 UTC. No operation throws.
class ITimeManager : public virtual IBase {
public:
    virtual int64_t getCurrentTimeMillis() = 0;
    virtual int64_t getCurrentTimeMicros() = 0;
    // Now, to the second; the local record carries the local offset in offsetMinutes.
    virtual void getLocalDateTime(DateTimeFields& fields) = 0;
    virtual void getUtcDateTime(DateTimeFields& fields) = 0;
    // Year to second and the day of the week of the converted time, every other field 0.
    // Fields that form no valid date and time are copied unchanged.
    virtual void localToUtcDateTime(DateTimeFields& result, const DateTimeFields& local) = 0;
    virtual void utcToLocalDateTime(DateTimeFields& result, const DateTimeFields& utc) = 0;
    // Local records carry the offsets in effect at that instant.
    virtual void toLocalDateTimeMillis(DateTimeFields& fields, int64_t time) = 0;
    virtual void toLocalDateTimeMicros(DateTimeFields& fields, int64_t time) = 0;
    virtual void toUtcDateTimeMillis(DateTimeFields& fields, int64_t time) = 0;
    virtual void toUtcDateTimeMicros(DateTimeFields& fields, int64_t time) = 0;
    // Year to millisecond of the record (the microsecond field is not read); values out of
    // their ranges carry over (month 13 is January of the next year).
    virtual int64_t fromLocalDateTimeMicros(const DateTimeFields& fields) = 0;
    virtual int64_t fromLocalDateTimeMillis(const DateTimeFields& fields) = 0;
    // These also set the record's day of the week.
    virtual int64_t fromUtcDateTimeMillis(DateTimeFields& fields) = 0;
    virtual int64_t fromUtcDateTimeMicros(DateTimeFields& fields) = 0;
    virtual int64_t getStandardOffsetMicros() = 0;
    // Local time minus UTC at a UTC instant.
    virtual int64_t getOffsetAtMicros(int64_t time) = 0;
    virtual int64_t utcToLocalMicros(int64_t time) = 0;
    // A local reading that occurs twice (clocks going back) is taken at its first
    // occurrence; one that a clock change skips is read with the offset after the change.
    virtual int64_t localToUtcMicros(int64_t time) = 0;
    // A time value's date (formatTime: its hours and minutes) in the user's short format,
    // the LC_TIME locale of the environment. The value is broken down without any zone
    // conversion: pass a local value for local display. The empty string on failure.
    virtual String formatDate(int64_t time) = 0;
    virtual String formatTime(int64_t time) = 0;
    // The date, one blank and the time; the date alone when the time gives nothing, and
    // nothing when the date does.
    virtual String formatDateTime(int64_t time) = 0;
};

P<ITimeManager>& getTimeManager();

} // namespace tessel
