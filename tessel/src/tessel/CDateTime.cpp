#include "tessel/CDateTime.h"

#include "tessel/CStringFormat.h"
#include "tessel/ITimeManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tessel {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
// Seconds from 1900-01-01 to 1970-01-01, both UTC.
constexpr int64_t kUnixEpochSeconds = 2208988800;

int64_t saturate(__int128 value) {
    if (value > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

P<CDateTime> fromRecord(const DateTimeFields& f, int32_t zone) {
    return make<CDateTime>(f.year, f.month, f.day, f.hour, f.minute, f.second, zone);
}

String formatInts(const char16_t* format, std::initializer_list<int32_t> values) {
    CStringFormat text{String(format)};
    for (int32_t value : values)
        text.pushInt(value);
    return text.getString();
}

String replaced(const String& text, const char16_t* conversion, const String& value) {
    return String(text->replace(String(conversion), value));
}

} // namespace

CDateTime::CDateTime() = default;

CDateTime::CDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                     int32_t zone)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second), m_zone(zone) {}

CDateTime::CDateTime(const CDateTime& other)
    : IBase(), CObject(), m_year(other.m_year), m_month(other.m_month), m_day(other.m_day), m_hour(other.m_hour),
      m_minute(other.m_minute), m_second(other.m_second), m_zone(other.m_zone) {}

CDateTime& CDateTime::operator=(const CDateTime& other) {
    m_year = other.m_year;
    m_month = other.m_month;
    m_day = other.m_day;
    m_hour = other.m_hour;
    m_minute = other.m_minute;
    m_second = other.m_second;
    m_zone = other.m_zone;
    return *this;
}

CDateTime::CDateTime(uint64_t dosDateTime)
    : m_year(1980 + int32_t((dosDateTime >> 25) & 0x7F)), m_month(int32_t((dosDateTime >> 21) & 0xF)),
      m_day(int32_t((dosDateTime >> 16) & 0x1F)), m_hour(int32_t((dosDateTime >> 11) & 0x1F)),
      m_minute(int32_t((dosDateTime >> 5) & 0x3F)), m_second(2 * int32_t(dosDateTime & 0x1F)), m_zone(ZONE_NONE) {}

P<CDateTime> CDateTime::fromLocalTime(int64_t micros) {
    DateTimeFields f;
    getTimeManager()->toLocalDateTimeMicros(f, micros);
    return fromRecord(f, f.offsetMinutes);
}

P<CDateTime> CDateTime::fromLocalTimeMillis(int64_t millis) {
    return fromLocalTime(saturate(__int128(millis) * 1000));
}

P<CDateTime> CDateTime::fromUTCTime(int64_t micros) {
    DateTimeFields f;
    getTimeManager()->toUtcDateTimeMicros(f, micros);
    return fromRecord(f, ZONE_UTC);
}

P<CDateTime> CDateTime::fromUTCTimeMillis(int64_t millis) {
    return fromUTCTime(saturate(__int128(millis) * 1000));
}

P<CDateTime> CDateTime::fromUnixTime(int64_t seconds) {
    return fromUTCTime(saturate((__int128(seconds) + kUnixEpochSeconds) * kMicrosPerSecond));
}

P<CDateTime> CDateTime::nowLocal() {
    DateTimeFields f;
    getTimeManager()->getLocalDateTime(f);
    return fromRecord(f, f.offsetMinutes);
}

P<CDateTime> CDateTime::nowUTC() {
    DateTimeFields f;
    getTimeManager()->getUtcDateTime(f);
    return fromRecord(f, ZONE_UTC);
}

// Each field is kept to its bits, so a field out of range cannot spill into another.
int64_t CDateTime::toDOSDateTime() const {
    const uint32_t year = uint32_t(std::clamp(m_year, 1980, 2107) - 1980);
    const uint32_t word = year << 25 | (uint32_t(m_month) & 0xF) << 21 | (uint32_t(m_day) & 0x1F) << 16 |
                          (uint32_t(m_hour) & 0x1F) << 11 | (uint32_t(m_minute) & 0x3F) << 5 |
                          (uint32_t(m_second / 2) & 0x1F);
    return int64_t(int32_t(word));
}

bool CDateTime::hasStatedOffset() const {
    return m_zone > ZONE_NONE && m_zone < ZONE_UTC;
}

int64_t CDateTime::toTimestamp() const {
    DateTimeFields f;
    f.year = m_year;
    f.month = m_month;
    f.day = m_day;
    f.hour = m_hour;
    f.minute = m_minute;
    f.second = m_second;
    P<ITimeManager>& time = getTimeManager();
    if (m_zone == ZONE_UTC)
        return time->fromUtcDateTimeMicros(f);
    if (hasStatedOffset())
        return saturate(__int128(time->fromUtcDateTimeMicros(f)) - __int128(m_zone) * kMicrosPerMinute);
    return time->fromLocalDateTimeMicros(f);
}

int64_t CDateTime::toTimestampMillis() const {
    return toTimestamp() / 1000;
}

P<CDateTime> CDateTime::toUTC() const {
    if (m_zone == ZONE_UTC)
        return make<CDateTime>(*this);
    if (hasStatedOffset())
        return fromUTCTime(toTimestamp());
    DateTimeFields local;
    local.year = m_year;
    local.month = m_month;
    local.day = m_day;
    local.hour = m_hour;
    local.minute = m_minute;
    local.second = m_second;
    DateTimeFields utc;
    getTimeManager()->localToUtcDateTime(utc, local);
    return fromRecord(utc, ZONE_UTC);
}

String CDateTime::format(const String& pattern) const {
    String text = pattern;
    text = replaced(text, u"%d", formatInts(u"%02d", {m_day}));
    text = replaced(text, u"%F", formatInts(u"%04d-%02d-%02d", {m_year, m_month, m_day}));
    text = replaced(text, u"%H", formatInts(u"%02d", {m_hour}));
    text = replaced(text, u"%m", formatInts(u"%02d", {m_month}));
    text = replaced(text, u"%M", formatInts(u"%02d", {m_minute}));
    text = replaced(text, u"%R", formatInts(u"%02d:%02d", {m_hour, m_minute}));
    text = replaced(text, u"%S", formatInts(u"%02d", {m_second}));
    text = replaced(text, u"%T", formatInts(u"%02d:%02d:%02d", {m_hour, m_minute, m_second}));
    text = replaced(text, u"%x", formatInts(u"%02d/%02d/%02d", {m_day, m_month, m_year % 100}));
    text = replaced(text, u"%X", formatInts(u"%02d:%02d:%02d", {m_hour, m_minute, m_second}));
    text = replaced(text, u"%y", formatInts(u"%02d", {m_year % 100}));
    text = replaced(text, u"%Y", formatInts(u"%d", {m_year}));
    if (m_zone == ZONE_UTC) {
        text = replaced(text, u"%z", String(u"Z"));
    } else if (m_zone != ZONE_NONE) {
        const int64_t magnitude = std::llabs(int64_t(m_zone));
        CStringFormat zone{String(u"%s%02d%02d")};
        zone.pushString(m_zone < 0 ? String(u"-") : String(u"+"))
            .pushInt(int32_t(magnitude / 60))
            .pushInt(int32_t(magnitude % 60));
        text = replaced(text, u"%z", zone.getString());
    }
    return text;
}

} // namespace tessel
