#include "CoreTestText.h"

#include "tessel/CVersion.h"
#include "tessel/ISystem.h"
#include "tessel/win32/CSystem.h"
#include "tessel/win32/platformFacts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "CommandOutput.h"

using namespace tessel;
using namespace tessel::win32;

namespace {

TEST(PlatformFactsTest, OSDescription) {
    const struct {
        const char* osRelease;
        const char* release;
        const char* machine;
        const char* text;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "6.1.0-18-amd64",
         "x86_64", "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit"},
        {"PRETTY_NAME='Single \"quoted\"'\n", "5.10.0", "i686", "Single \"quoted\" (kernel 5.10.0), 32-bit"},
        {"PRETTY_NAME=Plain\\ Name # comment\n", "6.6.1", "aarch64", "Plain Name (kernel 6.6.1)"},
        {"NAME=Nameless\n", "6.1.0", "x86_64", "Linux (kernel 6.1.0), 64-bit"},
        {"", "6.1.0", "x86_64", "Linux (kernel 6.1.0), 64-bit"},
        {"PRETTY_NAME=\"\"\n", "6.1.0", "x86_64", "Linux (kernel 6.1.0), 64-bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osRelease);
        EXPECT_EQ(describeOS(c.osRelease, c.release, c.machine), c.text);
    }
}

TEST(PlatformFactsTest, KernelReleaseNumbers) {
    const struct {
        const char* release;
        int32_t major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133},
        {"6.8", 6, 8, 0},           {"4.19.0", 4, 19, 0},
        {"", 0, 0, 0},              {"weird", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        int32_t major = -1, minor = -1, patch = -1;
        parseKernelRelease(c.release, major, minor, patch);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(patch, c.patch);
    }
}

TEST(PlatformFactsTest, TheRunningSystem) {
    P<ISystem> system = getSystem();
    ASSERT_TRUE(system);
    const COSVersionInfo info = system->getOSVersionInfo();
    const std::string release = commandOutput("uname -r");
    const std::string description = textOf(info.getDescription());
    EXPECT_NE(description.find(" (kernel " + release + ")"), std::string::npos) << description;
    if (commandOutput("uname -m") == "x86_64") {
        EXPECT_EQ(description.substr(description.size() - 8), ", 64-bit");
    }
    int32_t major = 0, minor = 0, patch = 0;
    parseKernelRelease(release, major, minor, patch);
    EXPECT_EQ(info.getMajor(), major);
    EXPECT_EQ(info.getMinor(), minor);
    EXPECT_EQ(info.getBuild(), patch);
    const std::string pretty = commandOutput(". /etc/os-release 2>/dev/null && echo \"$PRETTY_NAME\"");
    if (!pretty.empty()) {
        EXPECT_EQ(description.rfind(pretty + " (kernel ", 0), 0u) << description;
    }

    EXPECT_EQ(textOf(system->getComputerName()), commandOutput("hostname"));
    EXPECT_EQ(textOf(system->getUserName()), commandOutput("id -un"));
    EXPECT_TRUE(system->isProcessDPIAware());
    EXPECT_EQ(system->getProcessDPIAwareness(), 2);

    auto* win32System = dynamic_cast<CSystem*>(system.get());
    ASSERT_TRUE(win32System);
    EXPECT_TRUE(win32System->isWindowsNT());
    EXPECT_TRUE(win32System->isWindows8OrLater());
    EXPECT_TRUE(win32System->isWindowsVistaOrLater());
    EXPECT_FALSE(win32System->isWindowsXPFamily());
    EXPECT_EQ(win32System->getDllVersion(u"SHELL32.dll"), 0x60000u);
    EXPECT_EQ(win32System->getDllVersion(u"comctl32.dll"), 0x60000u);
    EXPECT_EQ(win32System->getDllVersion(u"kernel32.dll"), 0u);
    EXPECT_TRUE(win32System->isComCtl32VersionAtLeast(6, 0));
    EXPECT_FALSE(win32System->isComCtl32VersionAtLeast(6, 1));
    EXPECT_TRUE(win32System->isShell32VersionAtLeast(5, 82));
    EXPECT_FALSE(win32System->isShlwapiVersionAtLeast(7, 0));
}

TEST(PlatformFactsTest, MemoryAgreesWithFree) {
    auto* system = dynamic_cast<CSystem*>(getSystem().get());
    ASSERT_TRUE(system);
    SMemoryStatus status;
    system->getMemoryStatus(status);
    // free -b: "Mem:  total used free shared buff/cache available"
    std::istringstream line(commandOutput("free -b | grep '^Mem:'"));
    std::string label;
    uint64_t total = 0, used = 0, free = 0, shared = 0, cache = 0, available = 0;
    line >> label >> total >> used >> free >> shared >> cache >> available;
    ASSERT_GT(total, 0u);
    EXPECT_EQ(status.totalPhysical, total);
    EXPECT_NEAR(double(status.availablePhysical), double(available), double(total) * 0.01);
    EXPECT_GT(status.totalVirtual, 0u);
    EXPECT_LT(status.availableVirtual, status.totalVirtual);
    EXPECT_GT(status.availableVirtual, 0u);
}

TEST(PlatformFactsTest, LanguageOfLocale) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"en_US.UTF-8", "en-US"}, {"de_DE@euro", "de-DE"}, {"C", "en-US"},          {"POSIX", "en-US"},
        {"", "en-US"},            {"C.UTF-8", "en-US"},    {"pt_BR.ISO-8859-1", "pt-BR"}, {"fr", "fr"},
        {"sr_RS.UTF-8@latin", "sr-RS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(languageOfLocale(c.locale), c.language);
    }
}

class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(PlatformFactsTest, UserLanguageFromTheEnvironment) {
    // What the locale tool itself reports for the messages.
    const std::string messages = commandOutput("locale 2>/dev/null | grep '^LC_MESSAGES=' | cut -d= -f2 | tr -d '\"'");
    P<ISystem> system = getSystem();
    if (!messages.empty()) {
        EXPECT_EQ(textOf(system->getUserLanguage()), languageOfLocale(messages));
    }

    LocaleEnvironment environment;
    EXPECT_EQ(textOf(system->getUserLanguage()), "en-US");
    setenv("LANG", "de_DE@euro", 1);
    EXPECT_EQ(textOf(system->getUserLanguage()), "de-DE");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(textOf(system->getUserLanguage()), "fr-FR");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(textOf(system->getUserLanguage()), "en-GB");
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(textOf(system->getUserLanguage()), "fr-FR");

    const std::string systemLocale = localeOfFile("/etc/default/locale");
    const std::string systemLanguage = textOf(system->getSystemLanguage());
    EXPECT_EQ(systemLanguage, systemLocale.empty() ? std::string("fr-FR") : languageOfLocale(systemLocale));
}

TEST(PlatformFactsTest, LocaleOfAFile) {
    char pattern[] = "/tmp/locale-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(pattern) << "#  File generated by update-locale\nLANGUAGE=de\nLANG=\"de_AT.UTF-8\"\n";
    EXPECT_EQ(localeOfFile(pattern), "de_AT.UTF-8");
    std::ofstream(pattern) << "# nothing set\n";
    EXPECT_EQ(localeOfFile(pattern), "");
    remove(pattern);
    EXPECT_EQ(localeOfFile(pattern), "");
}

} // namespace

namespace {

TEST(PlatformFactsTest, KeepingAwakeNeedsASessionBus) {
    const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessel-test-bus", 1);
    CExecutionState state;
    const bool continuous = state.set(CExecutionState::Continuous | CExecutionState::System | CExecutionState::Display);
    const bool once = state.set(CExecutionState::Display);
    const bool viaService = getSystem()->setExecutionState(2 | 4);
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(continuous);
    EXPECT_FALSE(once);
    EXPECT_FALSE(viaService);
    EXPECT_FALSE(state.holdsSystem());
    EXPECT_FALSE(state.holdsDisplay());
}

TEST(PlatformFactsTest, TouchInputAsUdevSeesIt) {
    const std::string udevadm = commandOutput("command -v udevadm");
    if (udevadm.empty())
        GTEST_SKIP() << "no udevadm to compare with";
    const bool listed = !commandOutput(udevadm + " info --export-db 2>/dev/null | grep -m1 '^E: ID_INPUT_TOUCHSCREEN=1$'").empty();
    EXPECT_EQ(getSystem()->hasTouchInput(), listed);
}

} // namespace
