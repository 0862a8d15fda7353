#include "StreamTestSupport.h"

#include "tessel/IEnum.h"
#include "tessel/newEmptyEnum.h"
#include "tessel/win32/debugOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// What `write` sent to standard error.
std::string stderrOf(const std::function<void()>& write) {
    streamtest::TempFolder folder;
    const std::string path = folder.file("stderr.txt");
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
    write();
    dup2(saved, STDERR_FILENO);
    close(saved);
    return streamtest::readBytes(path);
}

} // namespace

TEST(DebugOutputTest, TraceLinesInBothFormats) {
    struct Case {
        int line;
        const char16_t* file;
        const char16_t* comment;
        const char* expected;
    };
    const Case cases[] = {
        {12, u"/src/tavistrel/CKilnApp.cpp", u"", "vlm_trace: /src/tavistrel/CKilnApp.cpp (12)\n"},
        {12, u"/src/tavistrel/CKilnApp.cpp", nullptr, "vlm_trace: /src/tavistrel/CKilnApp.cpp (12)\n"},
        {-7, u"a.cpp", u"InitInstance", "vlm_trace: a.cpp (-7) c=InitInstance\n"},
        {0, u"/home/\u00e9l\u00e8ve/b.cpp", u"\u00fcber \U0001F600",
         "vlm_trace: /home/\xc3\xa9l\xc3\xa8ve/b.cpp (0) c=\xc3\xbc" "ber \xf0\x9f\x98\x80\n"},
        {2147483647, nullptr, u"x", "vlm_trace:  (2147483647) c=x\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stderrOf([&] { vlm_trace(c.line, c.file, c.comment); }), c.expected) << c.expected;
}

TEST(DebugOutputTest, LongTraceLinesAreCutAtTheBuffer) {
    const std::u16string path(2000, u'p');
    const std::string line = stderrOf([&] { vlm_trace(5, path.c_str(), u"comment"); });
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_EQ(line, "vlm_trace: " + std::string(1023 - 11, 'p'));

    // A character outside the basic plane is not cut in half.
    std::u16string wide(1023 - 11 - 1, u'q');
    wide += u"\U0001F600";
    const std::string cut = stderrOf([&] { vlm_trace(5, wide.c_str(), u""); });
    EXPECT_EQ(cut, "vlm_trace: " + std::string(1023 - 11 - 1, 'q'));
}

TEST(DebugOutputTest, DebugOutputIsWrittenAsItIs) {
    EXPECT_EQ(stderrOf([] { tessel::win32::writeDebugOutput(u"no break \u20ac"); }), "no break \xe2\x82\xac");
    EXPECT_EQ(stderrOf([] { tessel::win32::writeDebugOutput(nullptr); }), "");
}

TEST(SmallHelpersTest, PauseAndEmptyEnum) {
    const auto start = std::chrono::steady_clock::now();
    tessel::win32::pauseOneMillisecond();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1));

    tessel::P<tessel::IEnum> empty = tessel::newEmptyEnum();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_NE(empty.get(), tessel::newEmptyEnum().get());
}
