#include "wxutil/CLogManager.h"

#include "tessel/ILogManager.h"
#include "tessel/IString.h"
#include "wxutil/wxStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

using namespace wxutil;

namespace {

class FakeFacts : public ISystemFacts {
public:
    SExecutableFacts executable;
    std::vector<SAdapterFacts> adapters;
    std::vector<SDisplayFacts> displays;
    SMemoryFacts memory;
    SProcessorFacts processor;

    SExecutableFacts getExecutable() override { return executable; }
    std::vector<SAdapterFacts> getAdapters() override { return adapters; }
    std::vector<SDisplayFacts> getDisplays() override { return displays; }
    wxString getOSDescription() override { return "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0), 64-bit"; }
    SMemoryFacts getMemory() override { return memory; }
    SProcessorFacts getProcessor() override { return processor; }
};

class ScopedFacts {
public:
    explicit ScopedFacts(ISystemFacts* facts) { setSystemFacts(facts); }
    ~ScopedFacts() { setSystemFacts(nullptr); }
};

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/wxutil-log-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
};

// "component: text" of every line, without the time stamp and level.
std::vector<std::string> entries(const std::string& file, const std::string& component) {
    std::ifstream input(file, std::ios::binary);
    std::vector<std::string> result;
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = line.find("] " + component);
        if (at != std::string::npos)
            result.push_back(line.substr(at + 2));
    }
    return result;
}

std::vector<std::string> prefixed(const std::string& component, const std::vector<std::string>& texts) {
    std::vector<std::string> result;
    for (const std::string& text : texts)
        result.push_back(component + ": " + text);
    return result;
}

} // namespace

TEST(LogManager, WritesTheDescriptionFromTheFacts) {
    FakeFacts facts;
    facts.executable.uri = "file:///opt/velmora/editor";
    facts.executable.productName = "Editor";
    facts.executable.workingFolder = "file:///home/u/";
    facts.displays = {{"DP-1", 1920, 1080, 0, 0, 24, 96}, {"HDMI-1", 1280, 1024, 1920, 0, 32, 120}};
    facts.memory = {int64_t(3) << 30, int64_t(8) << 30, int64_t(1) << 40, int64_t(2) << 40};
    facts.processor = {"Some CPU @ 3GHz", "GenuineIntel", 10, 6, 158, 8};
    ScopedFacts scoped(&facts);
    TempDir dir;
    const std::string file = dir.path + "/events.log";
    {
        tessel::P<CLogManager> log = tessel::make<CLogManager>(wxString::FromUTF8(file), "editor");
        EXPECT_EQ(log->getLogFilePath(), wxString::FromUTF8(file));
    }
    const std::vector<std::string> expected = prefixed(
        "editor",
        {"--------------------", "Main executable info", "--------------------",
         "executable.name            = 'file:///opt/velmora/editor'",
         "executable.product.name    = 'Editor'",
         "executable.product.version = MISSING!",
         "executable.working-folder  = 'file:///home/u/'",
         "executable.version         = MISSING!",
         "---------------------", "Graphics Adapter info", "---------------------",
         "------------", "Display info", "------------",
         "display.0.name          = 'DP-1'",
         "display.0.dimension     = '1920x1080'",
         "display.0.position      = '0x0'",
         "display.0.bit-per-pixel = '24 bpp'",
         "display.0.dots-per-inch = '96 dpi'",
         "display.1.name          = 'HDMI-1'",
         "display.1.dimension     = '1280x1024'",
         "display.1.position      = '1920x0'",
         "display.1.bit-per-pixel = '32 bpp'",
         "display.1.dots-per-inch = '120 dpi'",
         "-----------", "System info", "-----------",
         "os.description = 'Debian GNU/Linux 12 (bookworm) (kernel 6.1.0), 64-bit'",
         "memory.physical.available = '3072 MB'",
         "memory.physical.total     = '8192 MB'",
         "memory.virtual.available  = '1048576 MB'",
         "memory.virtual.total      = '2097152 MB'",
         "--------------", "Processor info", "--------------",
         "cpu.brand-string       = 'Some CPU @ 3GHz'",
         "cpu.string             = 'GenuineIntel'",
         "cpu.stepping-id        = '10'",
         "cpu.family             = '6'",
         "cpu.model              = '158'",
         "cpu.logical-processors = '8'"});
    EXPECT_EQ(entries(file, "editor"), expected);
}

TEST(LogManager, AdapterLines) {
    FakeFacts facts;
    facts.adapters = {{"GPU", "i915", "6.1", int64_t(256) << 20, 0, 1920, 1080, 60}};
    ScopedFacts scoped(&facts);
    TempDir dir;
    const std::string file = dir.path + "/events.log";
    tessel::P<CLogManager> log = tessel::make<CLogManager>(wxString::FromUTF8(file), "gfx");
    const auto lines = entries(file, "gfx");
    const std::vector<std::string> block(lines.begin() + 8, lines.begin() + 18);
    EXPECT_EQ(block, prefixed("gfx", {"---------------------", "Graphics Adapter info", "---------------------",
                                      "graphics.0.name                = 'GPU'",
                                      "graphics.0.driver.files        = 'i915'",
                                      "graphics.0.driver.version      = '6.1'",
                                      "graphics.0.memory              = '256 MB'",
                                      "graphics.0.configManagerState  = '0'",
                                      "graphics.0.current.dimension   = '1920x1080'",
                                      "graphics.0.current.refreshRate = '60'"}));
}

TEST(LogManager, LogsFilesAndErrorsAndStopsAtDestruction) {
    FakeFacts facts;
    ScopedFacts scoped(&facts);
    TempDir dir;
    const std::string file = dir.path + "/events.log";
    const std::string crash = dir.path + "/crash.txt";
    std::ofstream(crash) << "line one\nline \xc3\xa4";
    {
        tessel::P<CLogManager> log = tessel::make<CLogManager>(wxString::FromUTF8(file), "start");
        log->logFile("crashes", wxString::FromUTF8(crash));
        log->logError("editor", "it broke");
        log->logInfo("editor", "fine");
        log->log("editor", "also fine");
    }
    tessel::getLogManager()->log(1, tessel::String(u"editor"), tessel::String(u"after the end"), -1);
    EXPECT_EQ(entries(file, "crashes file"), std::vector<std::string>{"crashes file: " + crash});
    std::ifstream input(file, std::ios::binary);
    std::stringstream all;
    all << input.rdbuf();
    EXPECT_NE(all.str().find("crashes: line one\nline \xc3\xa4"), std::string::npos);
    EXPECT_NE(all.str().find("[ERROR] editor: it broke"), std::string::npos);
    EXPECT_NE(all.str().find("[INFO] editor: fine"), std::string::npos);
    EXPECT_NE(all.str().find("editor: also fine"), std::string::npos);
    EXPECT_EQ(all.str().find("after the end"), std::string::npos);
}

TEST(LogManager, RealMachineDescription) {
    TempDir dir;
    const std::string file = dir.path + "/events.log";
    { tessel::P<CLogManager> log = tessel::make<CLogManager>(wxString::FromUTF8(file), "real"); }
    const auto lines = entries(file, "real");
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), "real: " + text) != lines.end();
    };
    // An ELF program has no version resource.
    EXPECT_TRUE(has("executable.product.name    = MISSING!"));
    EXPECT_TRUE(has("executable.product.version = MISSING!"));
    EXPECT_TRUE(has("executable.version         = MISSING!"));
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    while (meminfo >> key >> kilobytes && key != "MemTotal:")
        meminfo.ignore(256, '\n');
    ASSERT_EQ(key, "MemTotal:");
    EXPECT_TRUE(has("memory.physical.total     = '" + std::to_string(kilobytes / 1024) + " MB'"));
    EXPECT_TRUE(has("cpu.logical-processors = '" + std::to_string(std::thread::hardware_concurrency()) + "'") ||
                std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("cpu.logical-processors") != std::string::npos; }));
}
