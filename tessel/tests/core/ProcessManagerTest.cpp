#include "StreamTestSupport.h"

#include "tessel/CProcessManager.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IProcess.h"
#include "tessel/IProcessManager.h"
#include "tessel/stringOperators.h"
#include "tessel/win32/CProcessFactory.h"
#include "tessel/win32/commandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tessel;
using streamtest::TempFolder;

namespace {

P<IURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

bool waitForExit(IProcess& process) {
    for (int i = 0; i < 1000; ++i) {
        if (process.hasExited())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Runs the program through the process manager with the test's standard output sent
// to a file, and gives what the program printed.
std::string runAndCapture(const IURI& program, const String& arguments, const IURI* folder = nullptr) {
    TempFolder temp;
    std::string outputPath = temp.file("out.txt");
    int saved = dup(1);
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    fflush(stdout);
    dup2(out, 1);
    close(out);
    P<IProcess> process;
    try {
        process = getProcessManager()->createProcess(program, arguments, PFrail<IURI>(const_cast<IURI*>(folder)),
                                                     PFrail<IBase>(), 0);
    } catch (...) {
        dup2(saved, 1);
        close(saved);
        throw;
    }
    dup2(saved, 1);
    close(saved);
    EXPECT_TRUE(waitForExit(*process));
    EXPECT_EQ(0, process->getExitCode());
    return streamtest::readBytes(outputPath);
}

class CCountingFactory : public CObject, public virtual IProcessFactory {
public:
    P<IProcess> tryCreateProcess(const IURI&, const String&, PFrail<IURI>, PFrail<IBase>, int32_t) override {
        ++asked;
        return nullptr;
    }
    P<IProcess> createProcess(const IURI& program, const String&, PFrail<IURI>, PFrail<IBase>, int32_t) override {
        throw CURITypeNotSupportedError(&program);
    }
    int asked = 0;
};

} // namespace

// The examples of Microsoft's published rules for parsing C++ command-line arguments,
// each printed one per line by coreutils printf.
TEST(ProcessManager, ArgumentsAreSplitByTheWindowsRules) {
    struct Case {
        const char16_t* line;
        const char* printed;
    };
    const Case cases[] = {
        {u"\"a b c\" d e", "a b c\nd\ne\n"},
        {u"\"ab\\\"c\" \"\\\\\" d", "ab\"c\n\\\nd\n"},
        {u"a\\\\\\b d\"e f\"g h", "a\\\\\\b\nde fg\nh\n"},
        {u"a\\\\\\\"b c d", "a\\\"b\nc\nd\n"},
        {u"a\\\\\\\\\"b c\" d e", "a\\\\b c\nd\ne\n"},
        {u"a\"b\"\" c d", "ab\" c d\n"},
        {u"\"\" x", "\nx\n"},
        {u"  spaced\targs  ", "spaced\nargs\n"},
    };
    P<IURI> printf = uri(u"file:///usr/bin/printf");
    for (const Case& c : cases) {
        String arguments = joinWideText(u"%s\\n ", String(c.line));
        EXPECT_EQ(c.printed, runAndCapture(*printf, arguments)) << toUTF8(String(c.line))->getData();
    }
}

TEST(ProcessManager, SplitterKeepsShellCharactersLiteral) {
    std::vector<std::string> expected{"a;b", "$(x)", "|", "c d"};
    EXPECT_EQ(expected, win32::splitCommandLine("a;b $(x) | \"c d\""));
    EXPECT_TRUE(win32::splitCommandLine("   ").empty());
}

TEST(ProcessManager, StartsInTheWorkingFolderAndReportsTheExit) {
    TempFolder temp;
    P<IURI> folder = streamtest::fileURI(temp.file(""));
    std::string printed = runAndCapture(*uri(u"file:///bin/pwd"), String(u""), folder.get());
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(temp.file("").c_str(), resolved));
    EXPECT_EQ(std::string(resolved) + "\n", printed);

    P<IProcess> failing =
        getProcessManager()->createProcess(*uri(u"file:///bin/sh"), String(u"-c \"exit 7\""), PFrail<IURI>(),
                                           PFrail<IBase>(), 0);
    EXPECT_GT(failing->getProcessId(), 0);
    ASSERT_TRUE(waitForExit(*failing));
    EXPECT_EQ(7, failing->getExitCode());
}

TEST(ProcessManager, RunningProcessHasNoExitCode) {
    P<IProcess> sleeper = getProcessManager()->createProcess(*uri(u"file:///bin/sleep"), String(u"5"), PFrail<IURI>(),
                                                             PFrail<IBase>(), 0);
    EXPECT_FALSE(sleeper->hasExited());
    EXPECT_EQ(-1, sleeper->getExitCode());
    kill(sleeper->getProcessId(), SIGKILL);
    ASSERT_TRUE(waitForExit(*sleeper));
}

TEST(ProcessManager, OtherSchemesAreNotServed) {
    P<IProcessManager> manager = getProcessManager();
    P<IURI> web = uri(u"http://host/tool");
    EXPECT_FALSE(manager->tryCreateProcess(*web, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0));
    try {
        manager->createProcess(*web, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0);
        FAIL() << "no error";
    } catch (const CURITypeNotSupportedError& error) {
        EXPECT_EQ(String(u"This type of URI ('http://host/tool') is not supported."), error.getMessage());
    }
}

TEST(ProcessManager, MissingProgramIsAStartError) {
    try {
        getProcessManager()->createProcess(*uri(u"file:///no/such/program"), String(u"x"), PFrail<IURI>(),
                                           PFrail<IBase>(), 0);
        FAIL() << "no error";
    } catch (const CFileNotFoundError& error) {
        EXPECT_TRUE(error.getMessage()->startsWith("Error executing file '/no/such/program': '"))
            << error.what();
    }
}

TEST(ProcessManager, FactoriesAreAskedInOrderAndRemovable) {
    P<CProcessManager> manager = make<CProcessManager>();
    P<IURI> program = uri(u"file:///bin/true");
    EXPECT_FALSE(manager->tryCreateProcess(*program, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0));
    EXPECT_THROW(manager->createProcess(*program, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0),
                 CURITypeNotSupportedError);

    P<CCountingFactory> first = make<CCountingFactory>();
    P<IProcessFactory> real = make<win32::CProcessFactory>();
    P<CCountingFactory> last = make<CCountingFactory>();
    manager->addProcessFactory(first);
    manager->addProcessFactory(real);
    manager->addProcessFactory(last);
    P<IProcess> process = manager->tryCreateProcess(*program, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0);
    ASSERT_TRUE(process);
    EXPECT_EQ(1, first->asked);
    EXPECT_EQ(0, last->asked);
    ASSERT_TRUE(waitForExit(*process));

    manager->removeProcessFactory(real);
    EXPECT_FALSE(manager->tryCreateProcess(*program, String(u""), PFrail<IURI>(), PFrail<IBase>(), 0));
    EXPECT_EQ(1, last->asked);
}
