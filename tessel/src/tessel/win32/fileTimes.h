#pragma once

#include <cstdint>

namespace tessel::win32 {

// A Windows file time: the count of 100-nanosecond ticks since 1601-01-01 00:00 UTC.
// The Windows structures travel as their plain values, so the conversions stay 64-bit
// arithmetic and never touch the clock or a time zone.
using FILETIME = uint64_t;

// A Windows system time record (UTC or local, as the caller reads it).
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// Microseconds (milliseconds) since 1900-01-01 00:00 UTC; the division truncates toward
// zero. Arithmetic wraps modulo 2^64 instead of overflowing.
int64_t fileTimeToMicros(FILETIME fileTime);
int64_t fileTimeToMillis(FILETIME fileTime);
FILETIME microsToFileTime(int64_t micros);
FILETIME millisToFileTime(int64_t millis);
// The record's year to millisecond (wDayOfWeek is not read). Fields out of their ranges
// carry over as they do for the time manager's records: month 13 is January of the
// next year, day 0 the last day of the month before.
int64_t systemTimeToMicros(const SYSTEMTIME& systemTime);
// A Unix time (seconds and nanoseconds since 1970-01-01 UTC) as a file time; the
// nanoseconds below a tick are dropped.
FILETIME unixTimeToFileTime(int64_t seconds, uint32_t nanoseconds);

} // namespace tessel::win32
