#include "tessel/ITimeManager.h"
#include "tessel/win32/CTimeManager.h"

#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tessel;
using namespace timetest;

namespace {

constexpr int64_t kMicrosPerHour = int64_t(3600) * 1000000;

std::vector<std::string> tableLines(const std::string& kind) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/time/time_table.txt");
    EXPECT_TRUE(in.good()) << "time table missing";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kind + " ", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST(TimeZoneTest, InstantsBreakDownAsTheZoneDatabaseSays) {
    P<ITimeManager> time = make<win32::CTimeManager>();
    std::vector<std::string> lines = tableLines("instant");
    ASSERT_GT(lines.size(), 200u);
    std::map<std::string, int> perZone;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string kind, zone;
        int64_t micros;
        in >> kind >> zone >> micros;
        std::vector<int> utc(9), local(9);
        int offsetSeconds, offsetMinutes;
        for (int& v : utc)
            in >> v;
        for (int& v : local)
            in >> v;
        in >> offsetSeconds >> offsetMinutes;
        ZoneScope scope(zone);
        ++perZone[zone];

        DateTimeFields u;
        u.offsetMinutes = 99;
        time->toUtcDateTimeMicros(u, micros);
        EXPECT_EQ(fieldsOf(u), utc) << line;
        EXPECT_EQ(u.offsetMinutes, 0) << line;
        EXPECT_EQ(u.offset, 0) << line;

        DateTimeFields l;
        time->toLocalDateTimeMicros(l, micros);
        EXPECT_EQ(fieldsOf(l), local) << line;
        EXPECT_EQ(l.offsetMinutes, offsetMinutes) << line;
        EXPECT_EQ(l.offset, int64_t(offsetSeconds) * 1000000) << line;
        EXPECT_EQ(time->getOffsetAtMicros(micros), int64_t(offsetSeconds) * 1000000) << line;
        EXPECT_EQ(time->utcToLocalMicros(micros), micros + int64_t(offsetSeconds) * 1000000) << line;

        // Back from the records: the UTC one exactly to the millisecond, with its weekday.
        DateTimeFields back = u;
        back.dayOfWeek = -1;
        int64_t millis = micros / 1000 - (micros % 1000 < 0 ? 1 : 0);
        EXPECT_EQ(time->fromUtcDateTimeMicros(back), millis * 1000) << line;
        EXPECT_EQ(back.dayOfWeek, utc[8]) << line;
    }
    EXPECT_GE(perZone.size(), 8u);
}

TEST(TimeZoneTest, LocalReadingsConvertToUtcAcrossClockChanges) {
    P<ITimeManager> time = make<win32::CTimeManager>();
    std::vector<std::string> lines = tableLines("local");
    ASSERT_GT(lines.size(), 100u);
    int gaps = 0, overlaps = 0;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string kind, zone, how;
        int y, mo, d, h, mi, s, ms;
        int64_t expected;
        in >> kind >> zone >> y >> mo >> d >> h >> mi >> s >> ms >> expected >> how;
        gaps += how == "gap";
        overlaps += how == "overlap";
        ZoneScope scope(zone);
        DateTimeFields local = record(y, mo, d, h, mi, s, ms);
        EXPECT_EQ(time->fromLocalDateTimeMicros(local), expected) << line;
        EXPECT_EQ(time->fromLocalDateTimeMillis(local), expected / 1000) << line;

        DateTimeFields asUtc = local;
        int64_t reading = time->fromUtcDateTimeMicros(asUtc);
        EXPECT_EQ(time->localToUtcMicros(reading), expected) << line;

        DateTimeFields utc, oracle;
        time->localToUtcDateTime(utc, local);
        time->toUtcDateTimeMicros(oracle, expected);
        oracle.millisecond = 0;
        oracle.microsecond = 0;
        EXPECT_EQ(fieldsOf(utc), fieldsOf(oracle)) << line;
    }
    EXPECT_GT(gaps, 10);
    EXPECT_GT(overlaps, 10);
}

TEST(TimeZoneTest, OffsetsOfKnownZones) {
    struct Case {
        const char* zone;
        DateTimeFields utc;
        int offsetMinutes;
        int standardMinutes;
    };
    const Case cases[] = {
        {"Europe/Berlin", record(2024, 7, 15, 12, 0, 0), 120, 60},
        {"Europe/Berlin", record(2024, 1, 15, 12, 0, 0), 60, 60},
        // Southern summer: daylight saving time spans the new year.
        {"Australia/Sydney", record(2024, 1, 15, 12, 0, 0), 660, 600},
        {"Australia/Sydney", record(2024, 7, 15, 12, 0, 0), 600, 600},
        {"Asia/Kolkata", record(2024, 7, 15, 12, 0, 0), 330, 330},
        {"America/New_York", record(2024, 1, 15, 12, 0, 0), -300, -300},
        {"America/New_York", record(2024, 7, 15, 12, 0, 0), -240, -300},
        {"UTC", record(2024, 7, 15, 12, 0, 0), 0, 0},
    };
    P<ITimeManager> time = make<win32::CTimeManager>();
    for (const Case& c : cases) {
        ZoneScope scope(c.zone);
        DateTimeFields utc = c.utc;
        int64_t instant = time->fromUtcDateTimeMicros(utc);
        int64_t offset = int64_t(c.offsetMinutes) * 60000000;
        EXPECT_EQ(time->getOffsetAtMicros(instant), offset) << c.zone;
        EXPECT_EQ(time->utcToLocalMicros(instant), instant + offset) << c.zone;
        EXPECT_EQ(time->getStandardOffsetMicros(), int64_t(c.standardMinutes) * 60000000) << c.zone;
        DateTimeFields local;
        time->toLocalDateTimeMicros(local, instant);
        EXPECT_EQ(local.offset, offset) << c.zone;
        EXPECT_EQ(local.standardOffset, int64_t(c.standardMinutes) * 60000000) << c.zone;
        EXPECT_EQ(local.hour * 60 + local.minute, ((12 * 60 + c.offsetMinutes) % 1440 + 1440) % 1440) << c.zone;
    }
}

TEST(TimeZoneTest, LocalBreakdownKeepsThePartBelowTheMillisecond) {
    P<ITimeManager> time = make<win32::CTimeManager>();
    for (const char* zone : {"Asia/Kolkata", "Pacific/Chatham", "UTC"}) {
        ZoneScope scope(zone);
        DateTimeFields utc = record(2024, 3, 1, 8, 30, 15, 250);
        int64_t instant = time->fromUtcDateTimeMicros(utc) + 789;
        DateTimeFields local;
        time->toLocalDateTimeMicros(local, instant);
        EXPECT_EQ(local.millisecond, 250) << zone;
        EXPECT_EQ(local.microsecond, 789) << zone;
        EXPECT_EQ(time->getOffsetAtMicros(instant), time->getOffsetAtMicros(instant - 789)) << zone;
        EXPECT_EQ(time->fromLocalDateTimeMicros(local) + 789, instant) << zone;
    }
}

TEST(TimeZoneTest, LocalValuesRoundTripAwayFromClockChanges) {
    P<ITimeManager> time = make<win32::CTimeManager>();
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata", "Pacific/Chatham"}) {
        ZoneScope scope(zone);
        DateTimeFields start = record(2023, 1, 1, 0, 0, 0);
        int64_t first = time->fromUtcDateTimeMicros(start);
        // Every 61 hours and 7 minutes through two years, odd milliseconds included.
        for (int64_t t = first; t < first + int64_t(730) * 24 * kMicrosPerHour; t += 61 * kMicrosPerHour + 427001000) {
            // Skip instants within a day of a clock change, where a local reading may repeat.
            int64_t day = 24 * kMicrosPerHour;
            if (time->getOffsetAtMicros(t - day) != time->getOffsetAtMicros(t + day))
                continue;
            DateTimeFields local;
            time->toLocalDateTimeMicros(local, t);
            ASSERT_EQ(time->fromLocalDateTimeMicros(local), t) << zone << " " << t;
            ASSERT_EQ(time->fromLocalDateTimeMillis(local), t / 1000) << zone << " " << t;
            ASSERT_EQ(time->localToUtcMicros(time->utcToLocalMicros(t)), t) << zone << " " << t;
        }
    }
}

TEST(TimeZoneTest, SkippedAndRepeatedReadingsGiveDefinedValues) {
    P<ITimeManager> time = make<win32::CTimeManager>();
    struct Case {
        const char* zone;
        DateTimeFields local;
        DateTimeFields expectedUtc;
    };
    const Case cases[] = {
        // 02:30 does not exist on 2024-03-31 in Berlin: read with summer time.
        {"Europe/Berlin", record(2024, 3, 31, 2, 30, 0), record(2024, 3, 31, 0, 30, 0)},
        // 02:30 occurs twice on 2024-10-27: the first, still in summer time.
        {"Europe/Berlin", record(2024, 10, 27, 2, 30, 0), record(2024, 10, 27, 0, 30, 0)},
        {"America/New_York", record(2024, 3, 10, 2, 30, 0), record(2024, 3, 10, 6, 30, 0)},
        {"America/New_York", record(2024, 11, 3, 1, 30, 0), record(2024, 11, 3, 5, 30, 0)},
        {"Australia/Sydney", record(2024, 10, 6, 2, 30, 0), record(2024, 10, 5, 15, 30, 0)},
        {"Australia/Sydney", record(2024, 4, 7, 2, 30, 0), record(2024, 4, 6, 15, 30, 0)},
    };
    for (const Case& c : cases) {
        ZoneScope scope(c.zone);
        DateTimeFields expected = c.expectedUtc;
        int64_t value = time->fromLocalDateTimeMicros(c.local);
        EXPECT_EQ(value, time->fromUtcDateTimeMicros(expected)) << c.zone << " " << c.local.month;
        DateTimeFields utc;
        time->localToUtcDateTime(utc, c.local);
        EXPECT_EQ(fieldsOf(utc), fieldsOf(expected)) << c.zone << " " << c.local.month;
    }
}

} // namespace
