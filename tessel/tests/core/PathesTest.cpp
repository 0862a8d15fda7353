#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CPathes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessel;

namespace {

String utf8(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

CURI uri(const std::string& text) {
    return CURI(utf8(text));
}

std::string nativeOf(const std::string& text, bool allowOther = false) {
    return textOf(getPathes()->toNativePath(uri(text), allowOther));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(PathesTest, TheServiceIsCreatedOnce) {
    EXPECT_EQ(getPathes().get(), getPathes().get());
    EXPECT_EQ(textOf(getPathes()->getPathSeparator()), "/");
}

TEST(PathesTest, URIsToNativePaths) {
    struct Case {
        const char* uri;
        const char* path;      // allowOther false
        const char* otherwise; // allowOther true
    };
    const Case cases[] = {
        {"file:///home/u/a%20b.txt", "/home/u/a b.txt", "/home/u/a b.txt"},
        {"FILE:///home/u/x", "/home/u/x", "/home/u/x"},
        {"File:/etc/hosts", "/etc/hosts", "/etc/hosts"},
        {"file:///home/u/caf%C3%A9.txt", "/home/u/caf\xC3\xA9.txt", "/home/u/caf\xC3\xA9.txt"},
        {"file:///data/100%25%23x", "/data/100%#x", "/data/100%#x"},
        {"docs/a.txt", "docs/a.txt", "docs/a.txt"},
        {"", "", ""},
        {"http://example.com/a%20b", "", "http://example.com/a%20b"},
        {"file://srv/share/x", "", "file://srv/share/x"},
        {"file:///a%00b", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nativeOf(c.uri), c.path) << c.uri;
        EXPECT_EQ(nativeOf(c.uri, true), c.otherwise) << c.uri;
    }
}

TEST(PathesTest, NativePathsToURIs) {
    P<IURI> absolute = getPathes()->toURI(u"/home/u/a b.txt");
    EXPECT_EQ(textOf(absolute->getScheme()), "file");
    EXPECT_TRUE(absolute->hasHost());
    EXPECT_TRUE(absolute->getHost()->isEmpty());
    EXPECT_EQ(textOf(absolute->getPath()), "/home/u/a b.txt");
    EXPECT_EQ(textOf(absolute->toASCIIString()), "file:///home/u/a%20b.txt");

    P<IURI> relative = getPathes()->toURI(u"docs/a.txt");
    EXPECT_TRUE(relative->isRelative());
    EXPECT_FALSE(relative->hasHost());
    EXPECT_EQ(textOf(relative->getPath()), "docs/a.txt");
    EXPECT_EQ(textOf(getPathes()->toNativePath(*relative, false)), "docs/a.txt");

    EXPECT_TRUE(getPathes()->isRelativePath(u"docs/a.txt"));
    EXPECT_TRUE(getPathes()->isRelativePath(u""));
    EXPECT_TRUE(getPathes()->isRelativePath(u"~/a"));
    EXPECT_FALSE(getPathes()->isRelativePath(u"/"));
    EXPECT_FALSE(getPathes()->isRelativePath(u"/home/u"));
}

// uris.txt is written by make_fixtures.py from pathlib's as_uri and urllib.parse's unquote.
TEST(PathesTest, AgreesWithPythonsFileURIs) {
    std::ifstream in(std::string(TESSEL_TEST_DATA) + "/pathes/uris.txt");
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        const std::string path = line.substr(0, first);
        const std::string pythonURI = line.substr(first + 1, second - first - 1);
        const std::string pythonPath = line.substr(second + 1);
        ASSERT_EQ(pythonPath, path);

        EXPECT_EQ(nativeOf(pythonURI), path) << pythonURI;
        P<IURI> ours = getPathes()->toURI(utf8(path));
        EXPECT_EQ(textOf(getPathes()->toNativePath(*ours, false)), path);
        // Our text read back, and Python's, name the same file.
        CURI reread(ours->toASCIIString());
        EXPECT_EQ(textOf(reread.getPath()), path) << textOf(ours->toASCIIString());
        EXPECT_TRUE(reread.isScheme(u"file"));
        EXPECT_TRUE(uri(pythonURI).getPath() == reread.getPath()) << pythonURI;
        ++rows;
    }
    EXPECT_GE(rows, 10);
}

class PathesFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessel-pathes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_file = m_folder + "/plain file.txt";
        std::ofstream(m_file) << "x";
        m_fifo = m_folder + "/pipe";
        ASSERT_EQ(mkfifo(m_fifo.c_str(), 0600), 0);
    }
    void TearDown() override {
        unlink(m_file.c_str());
        unlink(m_fifo.c_str());
        rmdir(m_folder.c_str());
    }
    bool exists(const std::string& path) {
        return getPathes()->fileExists(*getPathes()->toURI(utf8(path)));
    }

    std::string m_folder;
    std::string m_file;
    std::string m_fifo;
};

TEST_F(PathesFileTest, OnlyReadableRegularFilesExist) {
    EXPECT_TRUE(exists(m_file));
    EXPECT_FALSE(exists(m_folder));
    EXPECT_FALSE(exists(m_folder + "/missing.txt"));
    // A pipe without writer would block an open; it is no file anyway.
    EXPECT_FALSE(exists(m_fifo));
    EXPECT_FALSE(getPathes()->fileExists(uri("http://example.com/x")));
    EXPECT_FALSE(getPathes()->fileExists(CURI()));
}

TEST(PathesTest, CheckFileName) {
    String invalid;
    EXPECT_FALSE(getPathes()->checkFileName(u"a:b*c?d", invalid));
    EXPECT_EQ(textOf(invalid), ":, *, ?");

    // The list is extended, not cleared; repeated characters count each time.
    EXPECT_FALSE(getPathes()->checkFileName(u"x||y", invalid));
    EXPECT_EQ(textOf(invalid), ":, *, ?, |, |");

    String untouched(u"kept");
    EXPECT_TRUE(getPathes()->checkFileName(u"track 01.flac", untouched));
    EXPECT_EQ(textOf(untouched), "kept");

    String all;
    EXPECT_FALSE(getPathes()->checkFileName(u"\"*/:<>?\\|", all));
    EXPECT_EQ(textOf(all), "\", *, /, :, <, >, ?, \\, |");
    String controls;
    EXPECT_TRUE(getPathes()->checkFileName(u"tab\there", controls));
    EXPECT_TRUE(controls->isEmpty());
}

TEST(PathesTest, IsSameOrBelow) {
    struct Case {
        const char* uri;
        const char* base;
        bool expected;
    };
    const Case cases[] = {
        {"file:///data/x", "file:///data/", true},
        {"file:///data/sub/x", "file:///data/", true},
        {"file:///data/", "file:///data/", true},
        {"file:///data/x", "file:///data", false},
        {"file:///data", "file:///data", true},
        {"file:///data", "file:///data/", false},
        {"file:///data/../etc/x", "file:///data/", false},
        {"file:///data/%2E%2E/etc/x", "file:///data/", false},
        {"file:///data/./x", "file:///data/", true},
        {"file:///data/sub/../x", "file:///data/", true},
        {"file:///Data/x", "file:///data/", false},
        {"file:///database/x", "file:///data/", false},
        {"file:///data/a%20b", "file:///data/", true},
        {"file:///data/x", "http://host/data/", false},
        {"FILE:///data/x", "file:///data/", false},
        {"/data/x", "/data/", false},
        {"file:///data/x", "/data/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPathes()->isSameOrBelow(uri(c.uri), uri(c.base)), c.expected) << c.uri << " under " << c.base;
}

TEST(PathesTest, ExpandEnvironmentStrings) {
    ScopedEnv home("HOME", "/home/tester");
    ScopedEnv nope("TESSEL_NOPE", nullptr);
    ScopedEnv value("TESSEL_VALUE", "v\xC3\xA9");
    P<IPathes> pathes = getPathes();
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"no percent signs", "no percent signs"},
        {"%TESSEL_NOPE%", "%TESSEL_NOPE%"},
        {"%HOME%/x", "/home/tester/x"},
        {"a%TESSEL_VALUE%b", "av\xC3\xA9" "b"},
        {"%TESSEL_NOPE%TESSEL_VALUE%", "%TESSEL_NOPEv\xC3\xA9"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"%HOME%%HOME%", "/home/tester/home/tester"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(pathes->expandEnvironmentStrings(utf8(c.text))), c.expected) << c.text;
}

TEST(PathesTest, UnexpandEnvironmentStrings) {
    P<IPathes> pathes = getPathes();
    {
        ScopedEnv home("HOME", "/home/tester/");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/home/tester/x")), "%HOME%/x");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/home/tester")), "%HOME%");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/home/tester2/x")), "/home/tester2/x");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/etc/x")), "/etc/x");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"x/home/tester")), "x/home/tester");
    }
    {
        // Round trip through both directions.
        ScopedEnv home("HOME", "/home/tester");
        String stored = pathes->unexpandEnvironmentStrings(pathes->expandEnvironmentStrings(u"%HOME%/music"));
        EXPECT_EQ(textOf(stored), "%HOME%/music");
    }
    {
        ScopedEnv home("HOME", "/");
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/etc/x")), "/etc/x");
    }
    {
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(textOf(pathes->unexpandEnvironmentStrings(u"/home/tester/x")), "/home/tester/x");
    }
}

TEST(PathesTest, AnyInstanceBehavesAlike) {
    P<win32::CPathes> own = make<win32::CPathes>();
    EXPECT_EQ(textOf(own->toNativePath(uri("file:///a%20b"), false)), "/a b");
}

} // namespace
