#include "EngineObjectsTestSupport.h"

#include "engineobjects/utcToLocalNanoseconds.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

using namespace eo_test;

namespace {

TEST(EngineSupport, DiscTypeTable) {
    bindRealEngine();
    struct Case {
        int32_t type;
        const char* name;
        int32_t family;
        bool readOnly, rewritable, writable;
    };
    const Case cases[] = {
        {-1, "UNKNOWN", -1, false, false, false},      {0, "CD-ROM", 0, true, false, false},
        {2, "CD-RW", 0, false, true, true},           {9, "DVD+R DL", 1, false, false, true},
        {10, "DVD-RW (RO)", 1, false, true, true},    {12, "DVD-R DL (LJ)", 1, false, false, false},
        {13, "BD-ROM", 2, true, false, false},        {15, "BD-R (RR)", 2, false, true, false},
        {16, "BD-RE", 2, false, true, true},          {19, "HDDVD-RW", 3, false, true, true},
        {20, "UNKNOWN", -1, false, false, false},
    };
    for (const Case& c : cases) {
        CPtr<ursa::IString> name(GetDiscTypeName(c.type));
        EXPECT_EQ(text(name.get()), c.name) << c.type;
        EXPECT_EQ(GetDiscTypeFamily(c.type), c.family) << c.type;
        EXPECT_EQ(IsReadOnlyDiscType(c.type), c.readOnly) << c.type;
        EXPECT_EQ(IsRewritableDiscType(c.type), c.rewritable) << c.type;
        EXPECT_EQ(IsWritableDiscType(c.type), c.writable) << c.type;
    }
    EXPECT_TRUE(IsFailure(0));
    EXPECT_TRUE(IsFailure(-3));
    EXPECT_FALSE(IsFailure(1));
    // The engine's error list.
    CPtr<ursa::IInterface> part(GetEngineManagerPart());
    EXPECT_TRUE(part);
}

TEST(EngineSupport, MsfFrames) {
    const std::pair<int64_t, int32_t> cases[] = {{0, 0}, {1, 1}, {75, 0}, {-150, 0}, {4349, 74}, {4350, 0}, {1000074, 24}};
    for (const auto& [address, frame] : cases)
        EXPECT_EQ(GetMsfFrame(address), frame) << address;
}

TEST(EngineSupport, SplitsPaths) {
    struct Case {
        const char16_t* path;
        std::u16string drive, folder, name, extension;
    };
    const Case cases[] = {
        {u"C:\\a\\b.tar.gz", u"C:", u"\\a\\", u"b.tar", u".gz"},
        {u"/home/u/Music/*.*", u"", u"/home/u/Music/", u"*", u".*"},
        {u"/home/u.d/file", u"", u"/home/u.d/", u"file", u""},
        {u"name", u"", u"", u"name", u""},
        {u"", u"", u"", u"", u""},
        {u"C:x.txt", u"C:", u"", u"x", u".txt"},
    };
    for (const Case& c : cases) {
        std::u16string drive, folder, name, extension;
        splitPath(c.path, &drive, &folder, &name, &extension);
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(extension, c.extension);
    }
    splitPath(u"C:\\a\\b.c", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPathExtension(u"/x/y.Mp3"), u".Mp3");
    std::u16string folder, name, extension;
    SplitPathParts(u"C:\\a\\b.tar.gz", &folder, &name, &extension);
    EXPECT_EQ(folder, u"C:\\a\\");
    EXPECT_EQ(name, u"b.tar");
}

TEST(EngineSupport, ComposesUris) {
    EXPECT_EQ(composeUri("file", nullptr, nullptr, nullptr, nullptr, "C:\\My Music\\"), "file:///C:/My%20Music/");
    EXPECT_EQ(composeUri("file", nullptr, nullptr, nullptr, nullptr, "home/u/\xc3\xa4 #1?x"),
              "file:///home/u/%c3%a4%20%231?x");
    EXPECT_EQ(composeUri("ht tp", "us er", "p:w", "nas.local", "8080", "a"), "ht%20tp://us%20er:p%3aw@nas.local:8080/a");
    EXPECT_EQ(composeUri("file", nullptr, nullptr, "nas", nullptr, "share/Music/"), "file://nas/share/Music/");

    const std::string expected = "file:///C:/My%20Music/";
    const size_t needed = composeUri("file", nullptr, nullptr, nullptr, nullptr, "C:\\My Music\\", nullptr, 0);
    EXPECT_EQ(needed, expected.size() + 1);
    std::string buffer(needed, 'x');
    EXPECT_EQ(composeUri("file", nullptr, nullptr, nullptr, nullptr, "C:\\My Music\\", buffer.data(), buffer.size()),
              needed);
    EXPECT_EQ(std::string(buffer.c_str()), expected);
    // A short buffer is never overrun.
    char small[6] = {'y', 'y', 'y', 'y', 'y', 'y'};
    composeUri("file", nullptr, nullptr, nullptr, nullptr, "C:\\My Music\\", small, 5);
    EXPECT_EQ(std::string(small), "file");
    EXPECT_EQ(small[5], 'y');
}

TEST(EngineSupport, ThreadErrorSlots) {
    SetThreadError(-7, nullptr);
    EXPECT_EQ(GetThreadError(), -7);
    SetThreadError(1, nullptr);
    EXPECT_EQ(GetThreadError(), -7);
    int32_t other = 99;
    std::thread([&] { other = GetThreadError(); }).join();
    EXPECT_EQ(other, 0);
    // A new thread on a reused id starts at 0 too.
    for (int i = 0; i < 3; ++i)
        std::thread([&] {
            other = GetThreadError();
            SetThreadError(-1, nullptr);
        }).join();
    EXPECT_EQ(other, 0);
    SetThreadError(0, nullptr);
    EXPECT_EQ(GetThreadError(), 0);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(EngineSupport, LocaleLanguageTags) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* tag;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_AT.UTF-8", "de-at"},  {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "en"},           {nullptr, "fr_CA.UTF-8", "de_DE", "fr-ca"},
        {"pt_BR", "fr_CA", "de_DE", "pt-br"},        {nullptr, nullptr, "sr_RS@latin", "sr-rs"},
        {nullptr, nullptr, "eo", "eo"},              {"", nullptr, "POSIX", "en"},
    };
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(GetLocaleLanguageTag(), c.tag);
    }
}

TEST(EngineSupport, WideTextFunctions) {
    char16_t buffer[32] = {};
    wideCopy(buffer, u"abc");
    wideAppend(buffer, u"de");
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    wideAppendN(buffer, u"xyz", 2);
    EXPECT_EQ(std::u16string(buffer), u"abcdexy");
    wideCopyN(buffer, u"hi", 4);
    EXPECT_EQ(std::u16string(buffer), u"hi");
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(wideLength(u"\u00e4bc"), 3u);
    EXPECT_EQ(wideCompare(u"abc", u"abc"), 0);
    EXPECT_LT(wideCompare(u"ab", u"abc"), 0);
    EXPECT_EQ(wideCompare(u"b", u"a"), 1);
    EXPECT_EQ(wideCompare(u"\uffff", u"a"), 0xffff - 'a');
    const char16_t* text = u"a/b\\c";
    EXPECT_EQ(wideFindAnyOf(text, u"\\/"), text + 1);
    EXPECT_EQ(wideFindAnyOf(text, u"xyz"), nullptr);
    EXPECT_EQ(narrowToWide("\xc3\xa4"), u"\u00e4");
    EXPECT_EQ(wideToNarrow(u"\u00e4"), "\xc3\xa4");
}

TEST(EngineSupport, UtcToLocalUsesTheZoneOffsetAtTheInstant) {
    struct ZoneReset {
        ~ZoneReset() { tzset(); }
    } reset;
    ScopedEnv zone("TZ", "Europe/Vienna");
    tzset();
    constexpr uint64_t second = 1000000000;
    constexpr uint64_t epoch1601 = 11644473600;
    // 2024-07-01 12:00 UTC (summer time, +2 h) and 2024-01-15 12:00 UTC (+1 h).
    const int64_t summer = (1719835200 + epoch1601) * second;
    const int64_t winter = (1705320000 + epoch1601) * second;
    EXPECT_EQ(utcToLocalNanoseconds(summer, false) - summer, 2 * 3600 * second);
    EXPECT_EQ(utcToLocalNanoseconds(winter, false) - winter, 3600 * second);
    EXPECT_EQ(utcToLocalNanoseconds(winter + 123, true) - winter, 3600 * second + 123);
    // Beyond 2^63 nanoseconds (1893) the count keeps going.
    EXPECT_GT(summer, uint64_t(INT64_MAX));
    ScopedEnv utc("TZ", "UTC");
    tzset();
    EXPECT_EQ(utcToLocalNanoseconds(summer, false), summer);
}

} // namespace
