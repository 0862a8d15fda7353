#include "tessel/CDateTime.h"
#include "tessel/CFileTimes.h"
#include "tessel/ITimeManager.h"

#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;
using namespace timetest;

namespace {

std::vector<int> partsOf(const P<CDateTime>& d) {
    return {d->getYear(), d->getMonth(), d->getDay(), d->getHour(), d->getMinute(), d->getSecond(), d->getZone()};
}

int64_t utcMillis(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    DateTimeFields f = record(year, month, day, hour, minute, second, millisecond);
    return getTimeManager()->fromUtcDateTimeMillis(f);
}

TEST(FileTimesTest, UtcAndLocalDateTimesOfTheSameValues) {
    ZoneScope zone("Europe/Berlin");
    // Creation in winter time, last access in summer time, last write just before midnight UTC.
    int64_t created = utcMillis(2024, 1, 15, 12, 0, 0, 999);
    int64_t accessed = utcMillis(2024, 7, 15, 12, 30, 5);
    int64_t written = utcMillis(2024, 12, 31, 23, 59, 59, 500);
    P<IFileTimes> utc = make<CFileTimes>(created, accessed, written, true);
    P<IFileTimes> local = make<CFileTimes>(created, accessed, written, false);

    for (const P<IFileTimes>& times : {utc, local}) {
        EXPECT_EQ(times->getCreationTimeMillis(), created);
        EXPECT_EQ(times->getLastAccessTimeMillis(), accessed);
        EXPECT_EQ(times->getLastWriteTimeMillis(), written);
    }
    EXPECT_EQ(partsOf(utc->getCreationTime()), (std::vector<int>{2024, 1, 15, 12, 0, 0, CDateTime::ZONE_UTC}));
    EXPECT_EQ(partsOf(utc->getLastAccessTime()), (std::vector<int>{2024, 7, 15, 12, 30, 5, CDateTime::ZONE_UTC}));
    EXPECT_EQ(partsOf(utc->getLastWriteTime()), (std::vector<int>{2024, 12, 31, 23, 59, 59, CDateTime::ZONE_UTC}));
    EXPECT_EQ(partsOf(local->getCreationTime()), (std::vector<int>{2024, 1, 15, 13, 0, 0, 60}));
    EXPECT_EQ(partsOf(local->getLastAccessTime()), (std::vector<int>{2024, 7, 15, 14, 30, 5, 120}));
    EXPECT_EQ(partsOf(local->getLastWriteTime()), (std::vector<int>{2025, 1, 1, 0, 59, 59, 60}));

    // Both forms name the same instants, to the second.
    EXPECT_EQ(local->getCreationTime()->toTimestampMillis(), created - 999);
    EXPECT_EQ(utc->getCreationTime()->toTimestampMillis(), created - 999);
    EXPECT_EQ(local->getLastWriteTime()->toTimestampMillis(), written - 500);
}

TEST(FileTimesTest, ZeroTimesAreTheStartOf1900InUtc) {
    ZoneScope zone("Asia/Kolkata");
    P<IFileTimes> times = make<CFileTimes>(0, 0, 0, true);
    for (const P<CDateTime>& d : {times->getCreationTime(), times->getLastAccessTime(), times->getLastWriteTime()})
        EXPECT_EQ(partsOf(d), (std::vector<int>{1900, 1, 1, 0, 0, 0, CDateTime::ZONE_UTC}));
    EXPECT_EQ(times->getCreationTimeMillis(), 0);
}

TEST(FileTimesTest, ValuesBeforeAndFarFrom1900) {
    ZoneScope zone("UTC");
    P<IFileTimes> times = make<CFileTimes>(-1, int64_t(36524) * 86400 * 1000, std::numeric_limits<int64_t>::max(), true);
    EXPECT_EQ(partsOf(times->getCreationTime()), (std::vector<int>{1899, 12, 31, 23, 59, 59, CDateTime::ZONE_UTC}));
    EXPECT_EQ(partsOf(times->getLastAccessTime()), (std::vector<int>{2000, 1, 1, 0, 0, 0, CDateTime::ZONE_UTC}));
    // A value beyond the microsecond range gives a date-time, not a failure.
    EXPECT_TRUE(times->getLastWriteTime());
}

} // namespace

#include "tessel/win32/CFileTimes.h"

#include "CommandOutput.h"
#include "StreamTestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace {

using streamtest::TempFolder;
using streamtest::fileURI;

TEST(LocalFileTimesTest, TimesOfAFileTouchedTo2000) {
    ZoneScope zone("Europe/Berlin");
    TempFolder temp;
    std::string path = temp.file("f");
    streamtest::writeBytes(path, "x");
    ASSERT_EQ(system(("touch -d '2000-01-01 00:00:00 UTC' '" + path + "'").c_str()), 0);
    P<IFileTimes> times = make<win32::CFileTimes>(*fileURI(path));
    EXPECT_EQ(times->getLastWriteTimeMillis(), 3155673600000);
    EXPECT_EQ(times->getLastAccessTimeMillis(), 3155673600000);
    std::string birth = commandOutput("stat -c '%W' '" + path + "'");
    EXPECT_EQ(times->getCreationTimeMillis() / 1000, birth == "0" ? 0 : std::stoll(birth) + 2208988800LL);
    // The dates are local times.
    EXPECT_EQ(partsOf(times->getLastWriteTime()), (std::vector<int>{2000, 1, 1, 1, 0, 0, 60}));
}

TEST(LocalFileTimesTest, WhatCannotBeReadGivesZeros) {
    TempFolder temp;
    std::string held = temp.file("held");
    streamtest::writeBytes(held, "x");
    std::filesystem::create_directory(temp.file("folder"));
    int fd = open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0); // another program holds it exclusively
    for (const std::string& path : {temp.file("missing"), temp.file("folder"), held}) {
        P<IFileTimes> times = make<win32::CFileTimes>(*fileURI(path));
        EXPECT_EQ(times->getCreationTimeMillis(), 0) << path;
        EXPECT_EQ(times->getLastAccessTimeMillis(), 0) << path;
        EXPECT_EQ(times->getLastWriteTimeMillis(), 0) << path;
    }
    close(fd);
    P<IFileTimes> released = make<win32::CFileTimes>(*fileURI(held));
    EXPECT_GT(released->getLastWriteTimeMillis(), 0);
    P<IFileTimes> notLocal = make<win32::CFileTimes>(*make<CURI>(String(u"http://example.org/f")));
    EXPECT_EQ(notLocal->getLastWriteTimeMillis(), 0);
}

} // namespace
