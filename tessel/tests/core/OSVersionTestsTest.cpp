#include "CommandOutput.h"

#include "tessel/win32/osVersionTests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/utsname.h>

using namespace tessel::win32;

namespace {

TEST(OSVersionTestsTest, PairsByPlatformAndUnsignedComparison) {
    struct Case {
        bool nt;
        uint32_t major, minor;
        int32_t ntMajor, ntMinor, otherMajor, otherMinor;
        bool atLeast;
    };
    const Case cases[] = {
        {true, 6, 1, 6, 0, -1, -1, true},
        {false, 6, 1, 6, 0, -1, -1, false},
        {false, 4, 90, 6, 0, 4, 10, true},
        {true, 6, 0, 6, 1, 0, 0, false},
        {true, 7, 0, 6, 9, 0, 0, true},
        {true, 6, 2, -1, 0, 0, 0, false},
        // -2 read as unsigned is huge.
        {true, 6, 2, 6, -2, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVersionAtLeast(c.nt, c.major, c.minor, c.ntMajor, c.ntMinor, c.otherMajor, c.otherMinor), c.atLeast)
            << c.major << "." << c.minor << " vs " << c.ntMajor << "." << c.ntMinor;
    EXPECT_TRUE(isNtVersion(true, 6, 2, 6, 1));
    EXPECT_FALSE(isNtVersion(true, 7, 2, 6, 1));
    EXPECT_FALSE(isNtVersion(false, 6, 2, 6, 1));
    EXPECT_FALSE(isNtVersion(true, 6, 2, -1, 1));
}

TEST(OSVersionTestsTest, TheRunningKernelCounts) {
    EXPECT_TRUE(isWindowsNT());
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    int major = 0;
    int minor = 0;
    ASSERT_EQ(std::sscanf(names.release, "%d.%d", &major, &minor), 2);
    EXPECT_TRUE(isVersionAtLeast(major, minor, -1, -1));
    EXPECT_FALSE(isVersionAtLeast(major, minor + 1, 0, 0));
    EXPECT_TRUE(isNtVersion(major, minor));
    EXPECT_FALSE(isNtVersion(major + 1, 0));
    EXPECT_EQ(commandOutput("uname -r").substr(0, std::to_string(major).size()), std::to_string(major));
}

} // namespace
