#include "tessel/ITimeManager.h"
#include "tessel/win32/CTimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

using namespace tessel;

namespace {

constexpr int64_t kUnixEpochMillis = 2208988800000;

// Sets TZ for the lifetime of the object and restores it afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const std::string& zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        m_hadOld = std::getenv("TZ") != nullptr;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

// A manager whose clock stands at the given Unix time.
P<ITimeManager> managerAt(time_t seconds, long nanoseconds = 0) {
    return make<win32::CTimeManager>([=] { return timespec{seconds, nanoseconds}; });
}

DateTimeFields record(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    DateTimeFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    f.millisecond = millisecond;
    return f;
}

std::vector<int> fieldsOf(const DateTimeFields& f) {
    return {f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, f.microsecond, f.dayOfWeek};
}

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

TEST(TimeManagerTest, InstantsBreakDownAsTheZoneDatabaseSays) {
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

TEST(TimeManagerTest, LocalReadingsConvertToUtcAcrossClockChanges) {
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

TEST(TimeManagerTest, UnixEpochAndTheInjectedClock) {
    ZoneScope scope("Europe/Berlin");
    P<ITimeManager> time = managerAt(0);
    EXPECT_EQ(time->getCurrentTimeMillis(), kUnixEpochMillis);
    EXPECT_EQ(time->getCurrentTimeMillis(), int64_t(25567) * 86400 * 1000);
    EXPECT_EQ(managerAt(1, 2345678)->getCurrentTimeMicros(), (kUnixEpochMillis + 1000) * 1000 + 2345);

    DateTimeFields utc;
    time->toUtcDateTimeMillis(utc, kUnixEpochMillis);
    EXPECT_EQ(fieldsOf(utc), (std::vector<int>{1970, 1, 1, 0, 0, 0, 0, 0, 4}));
    DateTimeFields epoch = record(1970, 1, 1, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMillis(epoch), kUnixEpochMillis);
    EXPECT_EQ(epoch.dayOfWeek, 4);

    DateTimeFields now;
    time->getUtcDateTime(now);
    EXPECT_EQ(fieldsOf(now), (std::vector<int>{1970, 1, 1, 0, 0, 0, 0, 0, 4}));
    time->getLocalDateTime(now);
    EXPECT_EQ(fieldsOf(now), (std::vector<int>{1970, 1, 1, 1, 0, 0, 0, 0, 4}));
    EXPECT_EQ(now.offsetMinutes, 60);
    EXPECT_EQ(now.offset, 0);
}

TEST(TimeManagerTest, CurrentLocalRecordCarriesTheOffsetInEffect) {
    struct Case {
        const char* zone;
        time_t unixSeconds;
        std::vector<int> local;
        int offsetMinutes;
    };
    // 2024-06-30 22:30 UTC is 00:30 local in a zone two hours east.
    const Case cases[] = {
        {"Europe/Helsinki", 1719786600 - 3600, {2024, 7, 1, 0, 30, 0, 0, 0, 1}, 180},
        {"Africa/Cairo", 1719786600, {2024, 7, 1, 1, 30, 0, 0, 0, 1}, 180},
        {"Africa/Johannesburg", 1719786600, {2024, 7, 1, 0, 30, 0, 0, 0, 1}, 120},
        {"Asia/Kolkata", 1719786600 - 12600, {2024, 7, 1, 0, 30, 0, 0, 0, 1}, 330},
        {"America/St_Johns", 1719786600, {2024, 6, 30, 20, 0, 0, 0, 0, 0}, -150},
    };
    for (const Case& c : cases) {
        ZoneScope scope(c.zone);
        DateTimeFields now;
        managerAt(c.unixSeconds, 999999999)->getLocalDateTime(now);
        EXPECT_EQ(fieldsOf(now), c.local) << c.zone;
        EXPECT_EQ(now.offsetMinutes, c.offsetMinutes) << c.zone;
    }
}

TEST(TimeManagerTest, RecordFieldsAndFractions) {
    ZoneScope scope("Asia/Kolkata");
    P<ITimeManager> time = make<win32::CTimeManager>();
    DateTimeFields f;
    time->toUtcDateTimeMicros(f, 0);
    EXPECT_EQ(fieldsOf(f), (std::vector<int>{1900, 1, 1, 0, 0, 0, 0, 0, 1}));
    time->toUtcDateTimeMicros(f, 1500);
    EXPECT_EQ(f.millisecond, 1);
    EXPECT_EQ(f.microsecond, 500);
    // Before 1900 the fraction still counts forward from the second.
    time->toUtcDateTimeMicros(f, -1);
    EXPECT_EQ(fieldsOf(f), (std::vector<int>{1899, 12, 31, 23, 59, 59, 999, 999, 0}));

    DateTimeFields leap = record(2024, 2, 29, 12, 0, 0);
    int64_t value = time->fromUtcDateTimeMicros(leap);
    EXPECT_EQ(leap.dayOfWeek, 4);
    DateTimeFields again;
    time->toUtcDateTimeMicros(again, value);
    EXPECT_EQ(fieldsOf(again), fieldsOf(leap));

    // The microsecond field is not read; Millis forms truncate toward zero.
    DateTimeFields withMicros = record(1899, 12, 31, 23, 59, 59, 999);
    withMicros.microsecond = 999;
    EXPECT_EQ(time->fromUtcDateTimeMicros(withMicros), -1000);
    EXPECT_EQ(time->fromUtcDateTimeMillis(withMicros), -1);

    time->toLocalDateTimeMillis(f, kUnixEpochMillis);
    EXPECT_EQ(fieldsOf(f), (std::vector<int>{1970, 1, 1, 5, 30, 0, 0, 0, 4}));
    EXPECT_EQ(f.offsetMinutes, 330);
    EXPECT_EQ(f.standardOffset, int64_t(330) * 60 * 1000000);
    EXPECT_EQ(f.offset, int64_t(330) * 60 * 1000000);
    EXPECT_EQ(time->getStandardOffsetMicros(), int64_t(330) * 60 * 1000000);
}

TEST(TimeManagerTest, OutOfRangeFieldsCarryOver) {
    ZoneScope scope("UTC");
    P<ITimeManager> time = make<win32::CTimeManager>();
    DateTimeFields month13 = record(2023, 13, 1, 0, 0, 0);
    DateTimeFields january = record(2024, 1, 1, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMicros(month13), time->fromUtcDateTimeMicros(january));
    DateTimeFields hour24 = record(2024, 2, 28, 24, 0, 0);
    DateTimeFields leapDay = record(2024, 2, 29, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMicros(hour24), time->fromUtcDateTimeMicros(leapDay));
    DateTimeFields monthZero = record(2024, 0, 31, 0, 0, 0);
    DateTimeFields december = record(2023, 12, 31, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMicros(monthZero), time->fromUtcDateTimeMicros(december));

    // Extreme values saturate instead of overflowing.
    DateTimeFields huge = record(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 1, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMicros(huge), std::numeric_limits<int64_t>::max());
    DateTimeFields tiny = record(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 1, 0, 0, 0);
    EXPECT_EQ(time->fromUtcDateTimeMicros(tiny), std::numeric_limits<int64_t>::min());
    for (int64_t extreme : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        DateTimeFields f;
        time->toLocalDateTimeMicros(f, extreme);
        time->toUtcDateTimeMillis(f, extreme);
        EXPECT_EQ(time->localToUtcMicros(extreme), extreme);
    }
}

TEST(TimeManagerTest, RecordConversionsKeepDateAndTimeOnly) {
    ZoneScope scope("Europe/Berlin");
    P<ITimeManager> time = make<win32::CTimeManager>();
    DateTimeFields summer = record(2024, 7, 15, 12, 30, 45, 678);
    summer.microsecond = 5;
    summer.offsetMinutes = 7;
    DateTimeFields utc;
    time->localToUtcDateTime(utc, summer);
    EXPECT_EQ(fieldsOf(utc), (std::vector<int>{2024, 7, 15, 10, 30, 45, 0, 0, 1}));
    EXPECT_EQ(utc.offsetMinutes, 0);

    DateTimeFields local;
    time->utcToLocalDateTime(local, record(2024, 12, 31, 23, 30, 0, 500));
    EXPECT_EQ(fieldsOf(local), (std::vector<int>{2025, 1, 1, 0, 30, 0, 0, 0, 3}));

    // The same record as input and result.
    DateTimeFields inPlace = record(2024, 1, 1, 0, 30, 0);
    time->localToUtcDateTime(inPlace, inPlace);
    EXPECT_EQ(fieldsOf(inPlace), (std::vector<int>{2023, 12, 31, 23, 30, 0, 0, 0, 0}));

    // Records that are no date and time come back unchanged.
    for (DateTimeFields bad : {record(2024, 2, 30, 0, 0, 0), record(2024, 13, 1, 0, 0, 0), record(2024, 1, 1, 24, 0, 0),
                               record(2024, 1, 1, 0, 60, 0), record(2024, 1, 1, 0, 0, 0, 1000), record(1600, 1, 1, 0, 0, 0)}) {
        bad.dayOfWeek = 42;
        bad.offset = 17;
        DateTimeFields out;
        time->localToUtcDateTime(out, bad);
        EXPECT_EQ(fieldsOf(out), fieldsOf(bad));
        EXPECT_EQ(out.offset, 17);
        time->utcToLocalDateTime(out, bad);
        EXPECT_EQ(fieldsOf(out), fieldsOf(bad));
    }
}

TEST(TimeManagerTest, SystemClockAndTheServiceAccessor) {
    P<ITimeManager> time = getTimeManager();
    ASSERT_TRUE(time);
    EXPECT_EQ(time.get(), getTimeManager().get());
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    EXPECT_NEAR(double(time->getCurrentTimeMillis()), double(now + kUnixEpochMillis), 5000.0);
    EXPECT_EQ(time->getCurrentTimeMicros() / 1000 >= now + kUnixEpochMillis, true);
}

} // namespace
