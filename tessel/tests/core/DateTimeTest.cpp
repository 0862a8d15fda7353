#include "CoreTestText.h"
#include "tessel/CDateTime.h"
#include "tessel/ITimeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

using namespace tessel;

namespace {

constexpr int64_t kUnixEpochMicros = 2208988800000000;

// Sets TZ for the lifetime of the object and restores it afterwards.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const std::string& zone) {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~TimeZoneScope() {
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

struct Fields {
    int year, month, day, hour, minute, second, zone;
    bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second
               << " zone " << f.zone;
}

Fields fieldsOf(const CDateTime& t) {
    return {t.getYear(), t.getMonth(), t.getDay(), t.getHour(), t.getMinute(), t.getSecond(), t.getZone()};
}

std::string format(const CDateTime& t, const char16_t* pattern) {
    return textOf(t.format(String(pattern)));
}

TEST(DateTime, DefaultValue) {
    CDateTime t;
    EXPECT_EQ(fieldsOf(t), (Fields{0, 0, 0, 0, 0, 0, CDateTime::ZONE_NONE}));
    EXPECT_EQ(format(t, u"%F %T"), "0000-00-00 00:00:00");
}

TEST(DateTime, FormatConversions) {
    CDateTime t(2024, 6, 5, 7, 8, 9, 60);
    const struct {
        const char16_t* pattern;
        const char* text;
    } cases[] = {
        {u"%d", "05"},
        {u"%F", "2024-06-05"},
        {u"%H:%M:%S", "07:08:09"},
        {u"%m", "06"},
        {u"%R", "07:08"},
        {u"%T", "07:08:09"},
        {u"%x", "05/06/24"},
        {u"%X", "07:08:09"},
        {u"%y", "24"},
        {u"%Y", "2024"},
        {u"%z", "+0100"},
        {u"%Y%Y-%d", "20242024-05"},
        {u"at %R on %x, 100%% %q", "at 07:08 on 05/06/24, 100%% %q"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(t, c.pattern), c.text) << c.text;
    EXPECT_EQ(format(CDateTime(2007, 1, 2, 0, 0, 0, 1440), u"%y %Y"), "07 2007");
    EXPECT_EQ(format(CDateTime(12345, 1, 2, 0, 0, 0, 1440), u"%F %Y"), "12345-01-02 12345");
}

TEST(DateTime, ZoneConversion) {
    const struct {
        int zone;
        const char* text;
    } cases[] = {
        {1440, "Z"}, {60, "+0100"}, {-330, "-0530"}, {-30, "-0030"}, {0, "+0000"}, {345, "+0545"}, {1439, "+2359"},
        {-1440, "%z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(CDateTime(2024, 1, 1, 0, 0, 0, c.zone), u"%z"), c.text) << c.zone;
}

TEST(DateTime, DosWords) {
    CDateTime t(2024, 6, 15, 13, 45, 58, CDateTime::ZONE_NONE);
    const int64_t word = t.toDOSDateTime();
    EXPECT_EQ(word, 0x58CF6DBD);
    EXPECT_EQ(fieldsOf(CDateTime(uint64_t(word))), fieldsOf(t));
    // Seconds are stored halved: 29 means 58.
    EXPECT_EQ(CDateTime(uint64_t(0x0021001D)).getSecond(), 58);
    EXPECT_EQ(CDateTime(2024, 6, 15, 13, 45, 59, 0).toDOSDateTime(), word);

    // Years the word cannot hold clamp to its range.
    EXPECT_EQ(CDateTime(uint64_t(CDateTime(1970, 3, 4, 5, 6, 8, 0).toDOSDateTime())).getYear(), 1980);
    EXPECT_EQ(fieldsOf(CDateTime(uint64_t(CDateTime(2200, 3, 4, 5, 6, 8, 0).toDOSDateTime()))),
              (Fields{2107, 3, 4, 5, 6, 8, CDateTime::ZONE_NONE}));

    // From 2044 on the top bit is set and the word comes back sign-extended.
    const int64_t late = CDateTime(2100, 12, 31, 23, 59, 58, 0).toDOSDateTime();
    EXPECT_LT(late, 0);
    EXPECT_EQ(fieldsOf(CDateTime(uint64_t(late))), (Fields{2100, 12, 31, 23, 59, 58, CDateTime::ZONE_NONE}));

    // A field out of its range stays within its own bits.
    EXPECT_EQ(CDateTime(2024, 6, 15, 13, 64, 58, 0).toDOSDateTime() & ~int64_t(0x7E0), word & ~int64_t(0x7E0));
}

TEST(DateTime, UnixTime) {
    P<CDateTime> epoch = CDateTime::fromUnixTime(0);
    EXPECT_EQ(fieldsOf(*epoch), (Fields{1970, 1, 1, 0, 0, 0, CDateTime::ZONE_UTC}));
    EXPECT_EQ(epoch->toTimestampMillis(), 1000 * int64_t(2208988800));
    EXPECT_EQ(epoch->toTimestamp(), kUnixEpochMicros);
    EXPECT_EQ(fieldsOf(*CDateTime::fromUTCTimeMillis(0)), (Fields{1900, 1, 1, 0, 0, 0, CDateTime::ZONE_UTC}));
    // Sub-second parts are dropped, also before 1900.
    EXPECT_EQ(fieldsOf(*CDateTime::fromUTCTime(1999999)), (Fields{1900, 1, 1, 0, 0, 1, CDateTime::ZONE_UTC}));
    EXPECT_EQ(fieldsOf(*CDateTime::fromUTCTimeMillis(-1)), (Fields{1899, 12, 31, 23, 59, 59, CDateTime::ZONE_UTC}));
}

TEST(DateTime, ToUTCOfUTCIsAnEqualCopy) {
    CDateTime t(2024, 2, 29, 23, 59, 59, CDateTime::ZONE_UTC);
    P<CDateTime> copy = t.toUTC();
    EXPECT_NE(copy.get(), &t);
    EXPECT_EQ(fieldsOf(*copy), fieldsOf(t));
    // Out-of-range fields stay as they are.
    CDateTime odd(2024, 13, 40, 25, 61, 61, CDateTime::ZONE_UTC);
    EXPECT_EQ(fieldsOf(*odd.toUTC()), fieldsOf(odd));
}

TEST(DateTime, StatedZoneIsReadAsUTCMinusTheZone) {
    // Whatever this computer's zone is.
    TimeZoneScope zone("America/New_York");
    CDateTime india(2024, 6, 15, 18, 0, 0, 330);
    EXPECT_EQ(fieldsOf(*india.toUTC()), (Fields{2024, 6, 15, 12, 30, 0, CDateTime::ZONE_UTC}));
    EXPECT_EQ(india.toTimestamp(), CDateTime(2024, 6, 15, 12, 30, 0, CDateTime::ZONE_UTC).toTimestamp());
    CDateTime west(2024, 1, 1, 0, 15, 0, -30);
    EXPECT_EQ(fieldsOf(*west.toUTC()), (Fields{2024, 1, 1, 0, 45, 0, CDateTime::ZONE_UTC}));
    CDateTime zero(2024, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(zero.toTimestamp(), CDateTime(2024, 1, 1, 0, 0, 0, CDateTime::ZONE_UTC).toTimestamp());
}

TEST(DateTime, LocalValuesFollowTZ) {
    const int64_t summer = CDateTime(2024, 7, 1, 12, 0, 0, CDateTime::ZONE_UTC).toTimestamp();
    {
        TimeZoneScope zone("Europe/Berlin");
        P<CDateTime> local = CDateTime::fromLocalTime(summer);
        EXPECT_EQ(fieldsOf(*local), (Fields{2024, 7, 1, 14, 0, 0, 120}));
        EXPECT_EQ(local->toTimestamp(), summer);
        EXPECT_EQ(format(*local, u"%z"), "+0200");
        CDateTime unstated(2024, 7, 1, 14, 0, 0, CDateTime::ZONE_NONE);
        EXPECT_EQ(unstated.toTimestamp(), summer);
        EXPECT_EQ(fieldsOf(*unstated.toUTC()), (Fields{2024, 7, 1, 12, 0, 0, CDateTime::ZONE_UTC}));
        EXPECT_EQ(fieldsOf(*CDateTime::fromLocalTimeMillis(summer / 1000)), fieldsOf(*local));
    }
    {
        TimeZoneScope zone("Asia/Kolkata");
        EXPECT_EQ(fieldsOf(*CDateTime::fromLocalTime(summer)), (Fields{2024, 7, 1, 17, 30, 0, 330}));
    }
}

TEST(DateTime, NowAgreesWithTheClock) {
    TimeZoneScope zone("Asia/Kolkata");
    const int64_t before = getTimeManager()->getCurrentTimeMicros() / 1000000;
    P<CDateTime> utc = CDateTime::nowUTC();
    P<CDateTime> local = CDateTime::nowLocal();
    const int64_t after = getTimeManager()->getCurrentTimeMicros() / 1000000;
    EXPECT_EQ(utc->getZone(), CDateTime::ZONE_UTC);
    EXPECT_EQ(local->getZone(), 330);
    for (const P<CDateTime>& now : {utc, local}) {
        const int64_t seconds = now->toTimestamp() / 1000000;
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
    }
}

// Conversions as Python's datetime, zoneinfo and zipfile make them (make_datetime_table.py).
TEST(DateTime, MatchesPythonOnFixture) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/datetime/datetime_table.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        Fields a{}, b{};
        if (kind == "local") {
            std::string zoneName;
            int64_t micros = 0;
            row >> zoneName >> a.year >> a.month >> a.day >> a.hour >> a.minute >> a.second >> micros >> b.year >>
                b.month >> b.day >> b.hour >> b.minute >> b.second;
            TimeZoneScope zone(zoneName);
            CDateTime t(a.year, a.month, a.day, a.hour, a.minute, a.second, CDateTime::ZONE_NONE);
            EXPECT_EQ(t.toTimestamp(), micros) << line;
            b.zone = CDateTime::ZONE_UTC;
            EXPECT_EQ(fieldsOf(*t.toUTC()), b) << line;
        } else if (kind == "instant") {
            std::string zoneName;
            int64_t micros = 0;
            row >> zoneName >> micros >> a.year >> a.month >> a.day >> a.hour >> a.minute >> a.second >> a.zone;
            TimeZoneScope zone(zoneName);
            P<CDateTime> local = CDateTime::fromLocalTime(micros);
            EXPECT_EQ(fieldsOf(*local), a) << line;
            EXPECT_EQ(local->toTimestamp(), micros - micros % 1000000) << line;
        } else if (kind == "stated") {
            int64_t micros = 0;
            row >> a.year >> a.month >> a.day >> a.hour >> a.minute >> a.second >> a.zone >> micros >> b.year >>
                b.month >> b.day >> b.hour >> b.minute >> b.second;
            CDateTime t(a.year, a.month, a.day, a.hour, a.minute, a.second, a.zone);
            EXPECT_EQ(t.toTimestamp(), micros) << line;
            b.zone = CDateTime::ZONE_UTC;
            EXPECT_EQ(fieldsOf(*t.toUTC()), b) << line;
        } else if (kind == "unix") {
            int64_t seconds = 0;
            row >> seconds >> a.year >> a.month >> a.day >> a.hour >> a.minute >> a.second;
            a.zone = CDateTime::ZONE_UTC;
            P<CDateTime> t = CDateTime::fromUnixTime(seconds);
            EXPECT_EQ(fieldsOf(*t), a) << line;
            EXPECT_EQ(t->toTimestamp(), (seconds + 2208988800) * 1000000) << line;
        } else if (kind == "dos") {
            std::string wordHex;
            row >> wordHex >> a.year >> a.month >> a.day >> a.hour >> a.minute >> a.second;
            a.zone = CDateTime::ZONE_NONE;
            const uint32_t word = uint32_t(std::stoul(wordHex, nullptr, 16));
            EXPECT_EQ(fieldsOf(CDateTime(uint64_t(word))), a) << line;
            CDateTime t(a.year, a.month, a.day, a.hour, a.minute, a.second, CDateTime::ZONE_NONE);
            EXPECT_EQ(t.toDOSDateTime(), int64_t(int32_t(word))) << line;
        } else {
            ADD_FAILURE() << "unknown row: " << line;
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

} // namespace
