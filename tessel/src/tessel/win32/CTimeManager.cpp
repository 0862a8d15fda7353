#include "tessel/win32/CTimeManager.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <string>
#include <time.h>

namespace tessel::win32 {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// Seconds from 1900-01-01 to 1970-01-01, both UTC.
constexpr int64_t kUnixEpochSeconds = 2208988800;
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

int64_t saturate(__int128 value) {
    if (value > kInt64Max)
        return kInt64Max;
    if (value < kInt64Min)
        return kInt64Min;
    return int64_t(value);
}

int64_t addSaturated(int64_t a, int64_t b) {
    return saturate(__int128(a) + b);
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t floorMod(int64_t a, int64_t b) {
    int64_t r = a % b;
    if (r != 0 && ((r < 0) != (b < 0)))
        r += b;
    return r;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar; month 1 to 12.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    int64_t era = floorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t daysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The range of dates and times a system time record can hold.
bool isValidRecord(const DateTimeFields& f) {
    return f.year >= 1601 && f.year <= 30827 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 59 && f.millisecond >= 0 && f.millisecond <= 999;
}

// The record's year to millisecond read as UTC; values out of their ranges carry over.
int64_t recordToMicros(const DateTimeFields& f) {
    int64_t monthIndex = int64_t(f.month) - 1;
    int64_t year = int64_t(f.year) + floorDiv(monthIndex, 12);
    int64_t days = daysFromCivil(year, floorMod(monthIndex, 12) + 1, 1) + (int64_t(f.day) - 1);
    __int128 seconds = ((__int128(days) * 24 + f.hour) * 60 + f.minute) * 60 + f.second + kUnixEpochSeconds;
    return saturate(seconds * kMicrosPerSecond + __int128(f.millisecond) * 1000);
}

// 1900-01-01 was a Monday.
int32_t dayOfWeekOf(int64_t micros) {
    return int32_t(floorMod(floorDiv(micros, kMicrosPerDay) + 1, 7));
}

// Year to microsecond and the day of the week of a time read as UTC; the other fields stay.
void breakDown(int64_t micros, DateTimeFields& f) {
    time_t seconds = time_t(floorDiv(micros, kMicrosPerSecond) - kUnixEpochSeconds);
    int64_t fraction = floorMod(micros, kMicrosPerSecond);
    tm parts{};
    if (!gmtime_r(&seconds, &parts))
        parts = tm{};
    f.year = parts.tm_year + 1900;
    f.month = parts.tm_mon + 1;
    f.day = parts.tm_mday;
    f.hour = parts.tm_hour;
    f.minute = parts.tm_min;
    f.second = parts.tm_sec;
    f.millisecond = int32_t(fraction / 1000);
    f.microsecond = int32_t(fraction % 1000);
    f.dayOfWeek = parts.tm_wday;
}

// Local time minus UTC at a UTC instant, in microseconds, by the zone the C library
// reads from TZ (looked at again on every call, so a changed TZ takes effect).
int64_t offsetAt(int64_t micros) {
    tzset();
    time_t seconds = time_t(floorDiv(micros, kMicrosPerSecond) - kUnixEpochSeconds);
    tm parts{};
    if (!localtime_r(&seconds, &parts))
        return 0;
    return int64_t(parts.tm_gmtoff) * kMicrosPerSecond;
}

int32_t toNearestMinutes(int64_t micros) {
    int64_t seconds = micros / kMicrosPerSecond;
    int64_t minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return int32_t(minutes);
}

// Only year to second and the day of the week carry over into a converted record.
DateTimeFields dateAndTimeOnly(const DateTimeFields& f) {
    DateTimeFields result;
    result.year = f.year;
    result.month = f.month;
    result.day = f.day;
    result.hour = f.hour;
    result.minute = f.minute;
    result.second = f.second;
    result.dayOfWeek = f.dayOfWeek;
    return result;
}

// The LC_TIME locale that the environment names (LC_ALL, LC_TIME, LANG). A locale that is
// not installed falls back to "C", so dates still come out readable.
class TimeLocale {
public:
    TimeLocale() {
        m_locale = newlocale(LC_TIME_MASK, "", locale_t(0));
        if (!m_locale)
            m_locale = newlocale(LC_TIME_MASK, "C", locale_t(0));
    }
    ~TimeLocale() {
        if (m_locale)
            freelocale(m_locale);
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    locale_t get() const { return m_locale; }

private:
    locale_t m_locale = locale_t(0);
};

// Whether the locale writes times on a 12-hour clock: its time format uses the 12-hour
// hour, the AM/PM marker or the 12-hour time.
bool usesTwelveHours(locale_t locale) {
    const char* format = nl_langinfo_l(T_FMT, locale);
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        while (*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' || *p == 'O')
            ++p;
        if (*p == 'I' || *p == 'l' || *p == 'r' || *p == 'p' || *p == 'P')
            return true;
        if (!*p)
            break;
    }
    return false;
}

// The text of a strftime picture in the locale, UTF-8 as the locales here write it;
// nothing when the result is empty.
String formatParts(const char* picture, const tm& parts, locale_t locale) {
    if (!locale || !picture || !*picture)
        return String();
    std::string buffer(128, '\0');
    while (buffer.size() <= 4096) {
        size_t length = strftime_l(buffer.data(), buffer.size(), picture, &parts, locale);
        if (length > 0)
            return fromUTF8(buffer.data(), int32_t(length));
        buffer.resize(buffer.size() * 2);
    }
    return String();
}

// A record as the C library's broken-down time, its day of the week and of the year made
// consistent with the date.
tm partsOf(const DateTimeFields& f) {
    tm parts{};
    parts.tm_year = f.year - 1900;
    parts.tm_mon = f.month - 1;
    parts.tm_mday = f.day;
    parts.tm_hour = f.hour;
    parts.tm_min = f.minute;
    parts.tm_sec = f.second;
    timegm(&parts);
    return parts;
}

timespec readSystemClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

CTimeManager::CTimeManager() : m_clock(&readSystemClock) {}

CTimeManager::CTimeManager(Clock clock) : m_clock(clock ? std::move(clock) : Clock(&readSystemClock)) {}

int64_t CTimeManager::getCurrentTimeMicros() {
    timespec now = m_clock();
    return saturate((__int128(now.tv_sec) + kUnixEpochSeconds) * kMicrosPerSecond + now.tv_nsec / 1000);
}

int64_t CTimeManager::getCurrentTimeMillis() {
    return getCurrentTimeMicros() / 1000;
}

void CTimeManager::getLocalDateTime(DateTimeFields& fields) {
    int64_t now = getCurrentTimeMicros();
    int64_t offset = offsetAt(now);
    breakDown(addSaturated(now, offset), fields);
    fields.millisecond = 0;
    fields.microsecond = 0;
    fields.offsetMinutes = toNearestMinutes(offset);
    fields.standardOffset = 0;
    fields.offset = 0;
}

void CTimeManager::getUtcDateTime(DateTimeFields& fields) {
    breakDown(getCurrentTimeMicros(), fields);
    fields.millisecond = 0;
    fields.microsecond = 0;
    fields.offsetMinutes = 0;
    fields.standardOffset = 0;
    fields.offset = 0;
}

void CTimeManager::localToUtcDateTime(DateTimeFields& result, const DateTimeFields& local) {
    DateTimeFields input = local;
    if (!isValidRecord(input)) {
        result = input;
        return;
    }
    DateTimeFields utc;
    breakDown(localToUtcMicros(recordToMicros(input)), utc);
    result = dateAndTimeOnly(utc);
}

void CTimeManager::utcToLocalDateTime(DateTimeFields& result, const DateTimeFields& utc) {
    DateTimeFields input = utc;
    if (!isValidRecord(input)) {
        result = input;
        return;
    }
    DateTimeFields local;
    breakDown(utcToLocalMicros(recordToMicros(input)), local);
    result = dateAndTimeOnly(local);
}

void CTimeManager::toLocalDateTimeMillis(DateTimeFields& fields, int64_t time) {
    toLocalDateTimeMicros(fields, saturate(__int128(time) * 1000));
}

void CTimeManager::toLocalDateTimeMicros(DateTimeFields& fields, int64_t time) {
    int64_t offset = offsetAt(time);
    breakDown(addSaturated(time, offset), fields);
    fields.offsetMinutes = toNearestMinutes(offset);
    fields.standardOffset = getStandardOffsetMicros();
    fields.offset = offset;
}

void CTimeManager::toUtcDateTimeMillis(DateTimeFields& fields, int64_t time) {
    toUtcDateTimeMicros(fields, saturate(__int128(time) * 1000));
}

void CTimeManager::toUtcDateTimeMicros(DateTimeFields& fields, int64_t time) {
    breakDown(time, fields);
    fields.offsetMinutes = 0;
    fields.standardOffset = 0;
    fields.offset = 0;
}

int64_t CTimeManager::fromLocalDateTimeMicros(const DateTimeFields& fields) {
    return localToUtcMicros(recordToMicros(fields));
}

int64_t CTimeManager::fromLocalDateTimeMillis(const DateTimeFields& fields) {
    return fromLocalDateTimeMicros(fields) / 1000;
}

int64_t CTimeManager::fromUtcDateTimeMillis(DateTimeFields& fields) {
    return fromUtcDateTimeMicros(fields) / 1000;
}

int64_t CTimeManager::fromUtcDateTimeMicros(DateTimeFields& fields) {
    int64_t time = recordToMicros(fields);
    fields.dayOfWeek = dayOfWeekOf(time);
    return time;
}

int64_t CTimeManager::getStandardOffsetMicros() {
    tzset();
    return -int64_t(timezone) * kMicrosPerSecond;
}

int64_t CTimeManager::getOffsetAtMicros(int64_t time) {
    return offsetAt(time);
}

int64_t CTimeManager::utcToLocalMicros(int64_t time) {
    return addSaturated(time, offsetAt(time));
}

int64_t CTimeManager::localToUtcMicros(int64_t time) {
    // The offsets a day either side of the reading frame any clock change near it.
    int64_t before = offsetAt(addSaturated(time, -kMicrosPerDay));
    int64_t after = offsetAt(addSaturated(time, kMicrosPerDay));
    int64_t withBefore = addSaturated(time, -before);
    if (before == after || offsetAt(withBefore) == before)
        return withBefore;
    // Valid only after the change, or skipped by it: either way the later offset.
    return addSaturated(time, -after);
}

String CTimeManager::formatDate(int64_t time) {
    DateTimeFields fields;
    toUtcDateTimeMicros(fields, time);
    // The years a system time record can hold.
    if (fields.year < 1601 || fields.year > 30827)
        return String();
    TimeLocale locale;
    if (!locale.get())
        return String();
    return formatParts(nl_langinfo_l(D_FMT, locale.get()), partsOf(fields), locale.get());
}

String CTimeManager::formatTime(int64_t time) {
    DateTimeFields fields;
    toUtcDateTimeMicros(fields, time);
    TimeLocale locale;
    if (!locale.get())
        return String();
    const char* picture = usesTwelveHours(locale.get()) ? "%I:%M %p" : "%H:%M";
    return formatParts(picture, partsOf(fields), locale.get());
}

String CTimeManager::formatDateTime(int64_t time) {
    String date = formatDate(time);
    if (date->isEmpty())
        return String();
    String clock = formatTime(time);
    if (clock->isEmpty())
        return date;
    String joined = date;
    joined.append(String(" "));
    joined.append(clock);
    return joined;
}

} // namespace tessel::win32
