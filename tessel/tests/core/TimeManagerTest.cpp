#include "tessel/ITimeManager.h"
#include "tessel/win32/CTimeManager.h"
#include "tessel/win32/fileTimes.h"

#include "CoreTestText.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace tessel;
using namespace timetest;

namespace {

constexpr int64_t kUnixEpochMillis = 2208988800000;

// A manager whose clock stands at the given Unix time.
P<ITimeManager> managerAt(time_t seconds, long nanoseconds = 0) {
    return make<win32::CTimeManager>([=] { return timespec{seconds, nanoseconds}; });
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

// Windows' documented file time of the Unix epoch.
constexpr win32::FILETIME kUnixEpochFileTime = 116444736000000000ULL;
constexpr win32::FILETIME kFileTime1900 = 94354848000000000ULL;

TEST(TimeManagerTest, FileTimeConversions) {
    using namespace win32;
    struct Case {
        FILETIME fileTime;
        int64_t micros;
        int64_t millis;
    };
    const Case cases[] = {
        {kFileTime1900, 0, 0},
        {kUnixEpochFileTime, kUnixEpochMillis * 1000, kUnixEpochMillis},
        {kFileTime1900 + 15, 1, 0},
        {kFileTime1900 + 15000, 1500, 1},
        // Differences below 1900 truncate toward zero.
        {kFileTime1900 - 15, -1, 0},
        {kFileTime1900 - 15000, -1500, -1},
        {0, -9435484800000000, -9435484800000},
        // 2000-01-01: 36,524 days after 1900.
        {kFileTime1900 + uint64_t(36524) * 86400 * 10000000, int64_t(36524) * 86400 * 1000000,
         int64_t(36524) * 86400 * 1000},
        // The largest tick count wraps to below 1601 instead of overflowing.
        {~uint64_t(0), -9435484800000000, -9435484800000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileTimeToMicros(c.fileTime), c.micros) << c.fileTime;
        EXPECT_EQ(fileTimeToMillis(c.fileTime), c.millis) << c.fileTime;
    }
    for (int64_t micros : {int64_t(0), int64_t(1), int64_t(-1), kUnixEpochMillis * 1000 + 123456, int64_t(-9435484800000000)}) {
        EXPECT_EQ(fileTimeToMicros(microsToFileTime(micros)), micros);
        EXPECT_EQ(microsToFileTime(micros), kFileTime1900 + uint64_t(micros) * 10);
    }
    EXPECT_EQ(millisToFileTime(0), kFileTime1900);
    EXPECT_EQ(millisToFileTime(kUnixEpochMillis), kUnixEpochFileTime);
    EXPECT_EQ(millisToFileTime(-1), kFileTime1900 - 10000);
    EXPECT_EQ(microsToFileTime(kUnixEpochMillis * 1000), kUnixEpochFileTime);
    // Far out of range the arithmetic wraps and does not trap.
    microsToFileTime(std::numeric_limits<int64_t>::max());
    millisToFileTime(std::numeric_limits<int64_t>::min());
}

TEST(TimeManagerTest, SystemTimeRecordsAgreeWithTheManager) {
    using namespace win32;
    auto system = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        SYSTEMTIME st;
        st.wYear = uint16_t(y);
        st.wMonth = uint16_t(mo);
        st.wDay = uint16_t(d);
        st.wHour = uint16_t(h);
        st.wMinute = uint16_t(mi);
        st.wSecond = uint16_t(s);
        st.wMilliseconds = uint16_t(ms);
        st.wDayOfWeek = 6; // not read
        return st;
    };
    EXPECT_EQ(systemTimeToMicros(system(1900, 1, 1, 0, 0, 0, 0)), 0);
    EXPECT_EQ(systemTimeToMicros(system(1970, 1, 1, 0, 0, 0, 0)), kUnixEpochMillis * 1000);
    EXPECT_EQ(systemTimeToMicros(system(1601, 1, 1, 0, 0, 0, 0)), fileTimeToMicros(0));
    EXPECT_EQ(systemTimeToMicros(system(2000, 1, 1, 0, 0, 0, 0)), int64_t(36524) * 86400 * 1000000);

    // The manager does its own calendar arithmetic; both must agree, carry-over included.
    P<ITimeManager> time = make<win32::CTimeManager>();
    const int rows[][7] = {{2024, 2, 29, 12, 0, 0, 500}, {1899, 12, 31, 23, 59, 59, 999}, {30827, 12, 31, 23, 59, 59, 999},
                           {2023, 13, 1, 0, 0, 0, 0},    {2024, 3, 0, 0, 0, 0, 0},        {2024, 0, 15, 24, 60, 60, 1000},
                           {2100, 2, 29, 0, 0, 0, 0},    {65535, 65535, 65535, 65535, 65535, 65535, 65535}};
    for (const auto& r : rows) {
        DateTimeFields f = record(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
        EXPECT_EQ(systemTimeToMicros(system(r[0], r[1], r[2], r[3], r[4], r[5], r[6])), time->fromUtcDateTimeMicros(f))
            << r[0] << "-" << r[1] << "-" << r[2];
    }
}

// Locales compiled from the system's locale sources into a private folder that LOCPATH
// names, so the tests see real locale data without installing anything.
class TimeFormatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char folder[] = "/tmp/tessel_time_locales_XXXXXX";
        if (!mkdtemp(folder))
            return;
        s_folder = folder;
        for (const char* name : {"en_US", "de_DE", "ko_KR"}) {
            std::string output;
            runProgram({"localedef", "-i", name, "-f", "UTF-8", s_folder + "/" + name + ".UTF-8"}, output);
            if (std::filesystem::exists(s_folder + "/" + name + ".UTF-8/LC_TIME"))
                s_locales.push_back(std::string(name) + ".UTF-8");
        }
    }
    static void TearDownTestSuite() {
        if (!s_folder.empty())
            std::filesystem::remove_all(s_folder);
        s_folder.clear();
        s_locales.clear();
    }

    static std::string s_folder;
    static std::vector<std::string> s_locales;
};

std::string TimeFormatTest::s_folder;
std::vector<std::string> TimeFormatTest::s_locales;

// 2024-02-29 12:00:00 UTC.
constexpr int64_t kLeapDayNoon = (kUnixEpochMillis + int64_t(1709208000) * 1000) * 1000;

TEST_F(TimeFormatTest, ShortFormsOfTheCLocale) {
    EnvScope locale("LC_ALL", "C.UTF-8");
    // No zone conversion: the value is shown as it is, whatever TZ says.
    ZoneScope zone("Asia/Kolkata");
    P<ITimeManager> time = make<win32::CTimeManager>();
    EXPECT_EQ(textOf(time->formatDate(kLeapDayNoon)), "02/29/24");
    EXPECT_EQ(textOf(time->formatTime(kLeapDayNoon)), "12:00");
    EXPECT_EQ(textOf(time->formatDateTime(kLeapDayNoon)), "02/29/24 12:00");
    // Seconds and below are not shown and not rounded.
    EXPECT_EQ(textOf(time->formatDateTime(kLeapDayNoon - 1)), "02/29/24 11:59");
    EXPECT_EQ(textOf(time->formatDateTime(0)), "01/01/00 00:00");
}

TEST_F(TimeFormatTest, UnknownLocaleFallsBackToC) {
    EnvScope locale("LC_ALL", "xx_NOWHERE.UTF-8");
    P<ITimeManager> time = make<win32::CTimeManager>();
    EXPECT_EQ(textOf(time->formatDateTime(kLeapDayNoon)), "02/29/24 12:00");
}

TEST_F(TimeFormatTest, DatesOutsideTheRecordRangeGiveNothing) {
    EnvScope locale("LC_ALL", "C.UTF-8");
    P<ITimeManager> time = make<win32::CTimeManager>();
    DateTimeFields early = record(1600, 12, 31, 23, 0, 0);
    int64_t beforeRange = time->fromUtcDateTimeMicros(early);
    for (int64_t value : {beforeRange, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        EXPECT_EQ(textOf(time->formatDate(value)), "") << value;
        EXPECT_EQ(textOf(time->formatDateTime(value)), "") << value;
    }
    EXPECT_EQ(textOf(time->formatTime(beforeRange)), "23:00");
    DateTimeFields last = record(30827, 12, 31, 23, 59, 0);
    EXPECT_EQ(textOf(time->formatDateTime(time->fromUtcDateTimeMicros(last))), "12/31/27 23:59");
}

// A manager whose time cannot be formatted.
class NoTimeManager : public win32::CTimeManager {
public:
    String formatTime(int64_t) override { return String(); }
};

TEST_F(TimeFormatTest, DateAloneWhenTheTimeGivesNothing) {
    EnvScope locale("LC_ALL", "C.UTF-8");
    P<ITimeManager> time = make<NoTimeManager>();
    EXPECT_EQ(textOf(time->formatDateTime(kLeapDayNoon)), "02/29/24");
}

TEST_F(TimeFormatTest, AgreesWithDateUnderRealLocales) {
    std::vector<std::string> locales = s_locales;
    locales.insert(locales.begin(), "C.UTF-8");
    if (locales.size() < 4)
        ADD_FAILURE() << "locales could not be compiled with localedef; only " << locales.size() << " checked";
    EnvScope path("LOCPATH", s_folder.empty() ? nullptr : s_folder.c_str());
#ifdef __SANITIZE_ADDRESS__
    // glibc's newlocale does not free its copy of LOCPATH.
    __lsan::ScopedDisabler glibcLeak;
#endif
    P<ITimeManager> time = make<win32::CTimeManager>();
    // Morning, afternoon and just before midnight, in and out of daylight saving time.
    const int64_t instants[] = {1709208000, 1709208000 + 3 * 3600 + 7 * 60, 1720994340, 1735689540, 946684800};
    int twelveHour = 0;
    for (const std::string& name : locales) {
        EnvScope locale("LC_ALL", name.c_str());
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata"}) {
            ZoneScope scope(zone);
            bool twelve = name == "en_US.UTF-8";
            twelveHour += twelve;
            for (int64_t seconds : instants) {
                std::string expected;
                ASSERT_TRUE(runProgram({"date", "-d", "@" + std::to_string(seconds), twelve ? "+%x %I:%M %p" : "+%x %H:%M"},
                                       expected));
                ASSERT_FALSE(expected.empty());
                expected.pop_back(); // the line end
                int64_t local = time->utcToLocalMicros((kUnixEpochMillis / 1000 + seconds) * 1000000);
                EXPECT_EQ(textOf(time->formatDateTime(local)), expected) << name << " " << zone << " " << seconds;
            }
        }
    }
    if (s_locales.size() == 3) {
        EXPECT_GT(twelveHour, 0);
    }
}

} // namespace
