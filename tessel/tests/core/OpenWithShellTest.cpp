#include "CoreTestText.h"

#include "tessel/ISystem.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// GIO reads the desktop's folders once per process, so the fake desktop is set up in a
// fresh copy of this program.
const char* const kFixtureVariable = "TESSEL_OPEN_WITH_SHELL_FIXTURE";
const char* const kOddName = "a b \"quoted\" ;echo x.txt";

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(OpenWithShellTest, TheDefaultProgramGetsTheNameAsOneArgument) {
    char pattern[] = "/tmp/openwithshell-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string root = pattern;
    fs::create_directories(root + "/data/applications");
    fs::create_directories(root + "/config");
    // The handler writes its argument count and each argument on a line of its own.
    const std::string script = root + "/opener.sh";
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" << root
                          << "/out.tmp\"\nmv \"" << root << "/out.tmp\" \"" << root << "/out.txt\"\n";
    chmod(script.c_str(), 0755);
    std::ofstream(root + "/data/applications/tessel-fake-opener.desktop")
        << "[Desktop Entry]\nType=Application\nName=Fake opener\nExec=" << script
        << " %f\nMimeType=text/plain;\nTerminal=false\n";
    std::ofstream(root + "/config/mimeapps.list") << "[Default Applications]\ntext/plain=tessel-fake-opener.desktop\n";
    std::ofstream(root + "/" + kOddName) << "plain text\n";

    std::map<std::string, std::string> overrides = {
        {"XDG_DATA_HOME", root + "/data"}, {"XDG_CONFIG_HOME", root + "/config"}, {kFixtureVariable, root}};
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : overrides) {
        const char* old = getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OpenWithShellTest.DISABLED_InAFreshProcess";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), alsoDisabled.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ASSERT_EQ(spawned, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed";
    EXPECT_EQ(readAll(root + "/out.txt"), "1\n" + root + "/" + kOddName + "\n");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(OpenWithShellTest, DISABLED_InAFreshProcess) {
    const char* fixture = getenv(kFixtureVariable);
    ASSERT_TRUE(fixture);
    const std::string root = fixture;
    P<ISystem> system = getSystem();
    P<IURI> file = system->toURI(fromUTF8((root + "/" + kOddName).c_str()));
    ASSERT_TRUE(file);

    P<IURI> program = system->getAssociatedExecutable(file.get());
    ASSERT_TRUE(program);
    EXPECT_EQ(textOf(program->toString()).rfind("file:///", 0), 0u);
    EXPECT_EQ(textOf(system->toNativePath(*program, false)), root + "/opener.sh");

    system->openWithShell(file.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(root + "/out.txt") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(root + "/out.txt"));
}

} // namespace
