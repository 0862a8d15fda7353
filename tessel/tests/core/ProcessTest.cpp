#include "CommandOutput.h"
#include "CoreTestText.h"
#include "PipeTestSupport.h"
#include "StreamTestSupport.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessel;
using pipetest::waitUntil;
using streamtest::TempFolder;

namespace {

P<IURI> uri(const std::string& text) {
    return make<CURI>(fromUTF8(text.c_str()));
}

P<win32::CProcess> start(const std::string& program, const std::string& arguments, const IURI* folder = nullptr,
                         int32_t level = 0) {
    return make<win32::CProcess>(*uri("file://" + program), fromUTF8(arguments.c_str()), folder, level);
}

bool waitForExit(IProcess& process) {
    return waitUntil([&] { return process.hasExited(); }, 10000);
}

int niceOf(int32_t pid) {
    return std::stoi(commandOutput("ps -o ni= -p " + std::to_string(pid)));
}

constexpr const char* kPython = "/usr/bin/python3";

} // namespace

// The child prints the arguments it got as JSON; Python's own argv is the reference.
class ProcessArgumentsTest : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ProcessArgumentsTest, SplitByTheWindowsRules) {
    if (access(kPython, X_OK) != 0)
        GTEST_SKIP() << "no python3";
    TempFolder temp;
    const std::string out = temp.file("argv.json");
    const std::string line = "-c \"import sys,json; open(sys.argv[1],'w').write(json.dumps(sys.argv[2:]))\" " + out +
                             " " + GetParam().first;
    P<win32::CProcess> process = start(kPython, line);
    ASSERT_TRUE(waitForExit(*process));
    EXPECT_EQ(0, process->getExitCode());
    EXPECT_EQ(GetParam().second, streamtest::readBytes(out)) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessArgumentsTest,
    testing::Values(std::make_pair(R"(a "b c" d)", R"(["a", "b c", "d"])"),
                    std::make_pair(R"("a\"b")", R"(["a\"b"])"),
                    std::make_pair(R"(a\\\\"b c")", R"(["a\\\\b c"])"),
                    std::make_pair(R"("")", R"([""])"),
                    std::make_pair(R"(a\b "c\\" "")", R"(["a\\b", "c\\", ""])"),
                    std::make_pair("\"\xC3\xA4 \xE2\x82\xAC\"", R"(["\u00e4 \u20ac"])")));

TEST(ProcessTest, ProgramPathWithSpacesAndNoArgumentsInItsWorkingFolder) {
    TempFolder temp;
    const std::string folder = temp.file("with space");
    std::filesystem::create_directory(folder);
    const std::string script = folder + "/show args.sh";
    streamtest::writeBytes(script, "#!/bin/sh\nprintf '%s|%s|%s' \"$0\" \"$#\" \"$(pwd)\" > out.txt\n");
    chmod(script.c_str(), 0700);
    P<IURI> workingFolder = streamtest::fileURI(folder + "/");
    P<win32::CProcess> process =
        make<win32::CProcess>(*streamtest::fileURI(script), String(u""), workingFolder.get(), 0);
    ASSERT_TRUE(waitForExit(*process));
    EXPECT_EQ(0, process->getExitCode());
    EXPECT_EQ(script + "|0|" + folder, streamtest::readBytes(folder + "/out.txt"));
}

TEST(ProcessTest, OnlyTheStandardStreamsAreInherited) {
    TempFolder temp;
    const int leaked = open(temp.file("open.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(100, dup2(leaked, 100));
    close(leaked);
    const std::string out = temp.file("fds.txt");
    P<win32::CProcess> process =
        start("/bin/sh", "-c \"test -e /proc/self/fd/100 && echo open > " + out + " || echo closed > " + out + "\"");
    ASSERT_TRUE(waitForExit(*process));
    close(100);
    EXPECT_EQ("closed\n", streamtest::readBytes(out));
}

TEST(ProcessTest, ExitCodesAndIds) {
    P<win32::CProcess> sleeper = start("/bin/sleep", "5");
    EXPECT_GT(sleeper->getProcessId(), 0);
    EXPECT_GE(sleeper->getHandle(), 0);
    EXPECT_FALSE(sleeper->hasExited());
    EXPECT_EQ(-1, sleeper->getExitCode());
    EXPECT_EQ(sleeper->getProcessId(), std::stoi(commandOutput("ps -o pid= -p " +
                                                               std::to_string(sleeper->getProcessId()))));
    sleeper->terminate(0xFFFFFFFFu);

    for (int code : {0, 3, 255}) {
        P<win32::CProcess> process = start("/bin/sh", "-c \"exit " + std::to_string(code) + "\"");
        ASSERT_TRUE(waitForExit(*process));
        EXPECT_EQ(code, process->getExitCode());
        // The id stays known after the end.
        EXPECT_GT(process->getProcessId(), 0);
    }
    // A program killed by a signal other than ours reports 128 and the signal's number.
    P<win32::CProcess> killed = start("/bin/sh", "-c \"kill -TERM $$\"");
    ASSERT_TRUE(waitForExit(*killed));
    EXPECT_EQ(128 + SIGTERM, killed->getExitCode());
}

TEST(ProcessTest, TerminateKillsAtOnce) {
    P<win32::CProcess> process = start("/bin/sleep", "30");
    const auto begin = std::chrono::steady_clock::now();
    const uint32_t result = process->terminate(0);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_TRUE(result == 0 || result == 258) << result;
    ASSERT_TRUE(waitForExit(*process));
    EXPECT_EQ(0, process->getExitCode());
    EXPECT_TRUE(commandOutput("ps -o pid= -p " + std::to_string(process->getProcessId())).empty());

    // With time to wait, the answer is that it ended.
    P<win32::CProcess> second = start("/bin/sleep", "30");
    EXPECT_EQ(0u, second->terminate(5000));
    EXPECT_TRUE(second->hasExited());
    // Once reaped there is nothing left to end.
    try {
        second->terminate(0);
        FAIL() << "terminated twice";
    } catch (const CError& error) {
        EXPECT_EQ("Error terminating process", textOf(error.getMessage()));
    }
}

TEST(ProcessTest, ExitCallbacksRunOnce) {
    std::atomic<int> calls{0};
    std::atomic<IProcess*> seen{nullptr};
    P<win32::CProcess> process = start("/bin/sleep", "0.2");
    process->addExitCallback([&](IProcess* ended) {
        ++calls;
        seen = ended;
        EXPECT_TRUE(ended->hasExited());
    });
    ASSERT_TRUE(waitUntil([&] { return calls.load() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(1, calls.load());
    EXPECT_EQ(static_cast<IProcess*>(process.get()), seen.load());
    // One added after the end is not lost: it runs at once.
    process->addExitCallback([&](IProcess*) { ++calls; });
    EXPECT_EQ(2, calls.load());
}

TEST(ProcessTest, TheWatchKeepsTheObjectUntilTheEnd) {
    std::atomic<int> calls{0};
    {
        P<win32::CProcess> process = start("/bin/sleep", "0.2");
        process->addExitCallback([&](IProcess* ended) { calls += ended->getExitCode() == 0; });
    }
    EXPECT_TRUE(waitUntil([&] { return calls.load() == 1; }));
}

TEST(ProcessTest, PrioritiesAreNiceValues) {
    if (getpriority(PRIO_PROCESS, 0) != 0)
        GTEST_SKIP() << "the test itself runs with another nice value";
    P<win32::CProcess> process = start("/bin/sleep", "10");
    EXPECT_EQ(0, process->getPriority());
    // Unknown levels are normal.
    EXPECT_TRUE(process->setPriority(15));
    EXPECT_EQ(0, niceOf(process->getProcessId()));
    EXPECT_TRUE(process->setPriority(-10));
    EXPECT_EQ(10, niceOf(process->getProcessId()));
    EXPECT_EQ(-10, process->getPriority());
    // Raising it needs the privilege.
    EXPECT_EQ(geteuid() == 0, process->setPriority(20));
    if (geteuid() == 0) {
        EXPECT_EQ(-10, niceOf(process->getProcessId()));
        EXPECT_EQ(20, process->getPriority());
    }
    process->terminate(5000);
    try {
        process->getPriority();
        FAIL() << "priority of an ended process";
    } catch (const CError& error) {
        EXPECT_EQ("getProcessPriority failed. Maybe the process isn't running anymore?", textOf(error.getMessage()));
        EXPECT_EQ("CProcess", textOf(error.getName()));
    }
    EXPECT_FALSE(process->setPriority(0));

    // A level given at the start applies from then on.
    P<win32::CProcess> idle = start("/bin/sleep", "10", nullptr, -20);
    EXPECT_EQ(19, niceOf(idle->getProcessId()));
    EXPECT_EQ(-20, idle->getPriority());
    idle->terminate(5000);
}

TEST(ProcessTest, LevelsAndNiceValuesBothWays) {
    const std::pair<int32_t, int> table[] = {{-20, 19}, {-10, 10}, {0, 0}, {10, -5}, {20, -10}, {30, -20}};
    for (const auto& [level, nice] : table) {
        EXPECT_EQ(nice, win32::CProcess::niceOfLevel(level)) << level;
        EXPECT_EQ(level, win32::CProcess::levelOfNice(nice)) << nice;
    }
    EXPECT_EQ(0, win32::CProcess::niceOfLevel(15));
    EXPECT_EQ(0, win32::CProcess::levelOfNice(5));
}

TEST(ProcessTest, AMissingProgram) {
    try {
        start("/no/such/program", "x");
        FAIL() << "started a missing program";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ("Error executing file '/no/such/program': 'No such file or directory'.",
                  textOf(error.getMessage()));
    }
    // A file that cannot be run is no missing file.
    TempFolder temp;
    const std::string plain = temp.file("plain.txt");
    streamtest::writeBytes(plain, "text");
    try {
        start(plain, "");
        FAIL() << "ran a plain file";
    } catch (const CFileNotFoundError&) {
        FAIL() << "a plain file counted as missing";
    } catch (const CError& error) {
        EXPECT_EQ("Error executing file '" + plain + "': 'Permission denied'.", textOf(error.getMessage()));
    }
}
