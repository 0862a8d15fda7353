#include "tessel/win32/fileTimes.h"

#include <ctime>

namespace tessel::win32 {

namespace {

// Ticks from 1601-01-01 to 1900-01-01, and the same span in microseconds and milliseconds.
constexpr uint64_t kTicksTo1900 = 94354848000000000ULL;
constexpr uint64_t kMicrosTo1900 = 9435484800000000ULL;
constexpr uint64_t kMillisTo1900 = 9435484800000ULL;
// Seconds from 1900-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 2208988800;
// Ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t kTicksTo1970 = 116444736000000000ULL;

} // namespace

int64_t fileTimeToMicros(FILETIME fileTime) {
    return int64_t(fileTime - kTicksTo1900) / 10;
}

int64_t fileTimeToMillis(FILETIME fileTime) {
    return int64_t(fileTime - kTicksTo1900) / 10000;
}

FILETIME microsToFileTime(int64_t micros) {
    return (uint64_t(micros) + kMicrosTo1900) * 10;
}

FILETIME millisToFileTime(int64_t millis) {
    return (uint64_t(millis) + kMillisTo1900) * 10000;
}

int64_t systemTimeToMicros(const SYSTEMTIME& systemTime) {
    // Sixteen-bit fields keep timegm's normalisation far from any overflow.
    tm parts{};
    parts.tm_year = int(systemTime.wYear) - 1900;
    parts.tm_mon = int(systemTime.wMonth) - 1;
    parts.tm_mday = systemTime.wDay;
    parts.tm_hour = systemTime.wHour;
    parts.tm_min = systemTime.wMinute;
    parts.tm_sec = systemTime.wSecond;
    int64_t seconds = int64_t(timegm(&parts)) + kUnixEpochSeconds;
    return seconds * 1000000 + int64_t(systemTime.wMilliseconds) * 1000;
}

FILETIME unixTimeToFileTime(int64_t seconds, uint32_t nanoseconds) {
    return uint64_t(seconds) * 10000000ULL + kTicksTo1970 + nanoseconds / 100;
}

} // namespace tessel::win32
