#include "CommandOutput.h"
#include "CoreTestText.h"
#include "StreamTestSupport.h"
#include "tessel/CException.h"
#include "tessel/CStringLocalizer.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CSystemInformation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tessel;
using tessel::win32::CSystemInformation;
using tessel::win32::IDisplayProvider;
using tessel::win32::SMonitorRecord;

namespace {

class FakeDisplays : public CObject, public virtual IDisplayProvider {
public:
    explicit FakeDisplays(std::vector<SMonitorRecord> monitors) : m_monitors(std::move(monitors)) {}

    bool readMonitors(std::vector<SMonitorRecord>& monitors) override {
        ++reads;
        if (failures > 0) {
            --failures;
            monitors.push_back(m_monitors.empty() ? SMonitorRecord{} : m_monitors[0]);
            return false;
        }
        monitors.insert(monitors.end(), m_monitors.begin(), m_monitors.end());
        return true;
    }
    bool readWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override {
        x = 0;
        y = 32;
        width = 1280;
        height = 992;
        return true;
    }
    void showMessage(const String& text, const String& caption, void* parent) override {
        messages.push_back(textOf(caption) + "|" + textOf(text));
        parents.push_back(parent);
    }

    void setMonitors(std::vector<SMonitorRecord> monitors) { m_monitors = std::move(monitors); }

    int reads = 0;
    int failures = 0;
    std::vector<std::string> messages;
    std::vector<void*> parents;

private:
    std::vector<SMonitorRecord> m_monitors;
};

// Two monitors side by side; the primary one, at (0, 0), is read second.
const std::vector<SMonitorRecord> kSideBySide = {{-1024, 0, 1024, 768, 24, 96}, {0, 0, 1280, 1024, 24, 144}};

TEST(SystemInformationTest, PrimaryIsTheMonitorAtTheOrigin) {
    P<FakeDisplays> displays = make<FakeDisplays>(kSideBySide);
    P<CSystemInformation> info = make<CSystemInformation>(displays);
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(info->getPrimaryMonitor(), 1);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 144);
    EXPECT_EQ(info->getMonitorDpi(0), 96);
    EXPECT_EQ(info->getMonitorColorDepth(1), 24);
    int32_t x, y, w, h;
    info->getMonitorRect(0, x, y, w, h);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{-1024, 0, 1024, 768}));
    info->getWorkArea(x, y, w, h);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{0, 32, 1280, 992}));
    // Monitor 0 is big enough at 96 dpi; the primary at 144 dpi would not be.
    EXPECT_TRUE(info->checkScreenResolution(1024, 768, u"App", true, nullptr));
    EXPECT_FALSE(info->checkScreenResolutionAt(10, 10, 1024, 768, u"App", false, nullptr));
    EXPECT_TRUE(displays->messages.empty());
    // Read once per process.
    EXPECT_EQ(displays->reads, 1);
}

struct PointCase {
    int32_t x, y;
    bool fallBack;
    int32_t monitor;
};

TEST(SystemInformationTest, MonitorAtAPoint) {
    P<CSystemInformation> info = make<CSystemInformation>(make<FakeDisplays>(kSideBySide));
    const std::vector<PointCase> cases = {
        {-1, 0, false, 0},     {-1024, 767, false, 0}, {-1025, 0, false, -1}, {0, 0, false, 1},
        {1279, 1023, false, 1}, {1280, 0, false, -1},  {1280, 0, true, 1},    {-5, 800, false, -1},
        {-5, 800, true, 1},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(info->getMonitorAt(c.x, c.y, c.fallBack), c.monitor) << c.x << "," << c.y;
}

TEST(SystemInformationTest, NoPrimaryAtTheOriginFallsToTheFirst) {
    P<CSystemInformation> info =
        make<CSystemInformation>(make<FakeDisplays>(std::vector<SMonitorRecord>{{100, 100, 800, 600, 16, 120}}));
    EXPECT_EQ(info->getPrimaryMonitor(), 0);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 120);
}

TEST(SystemInformationTest, WithoutDisplaysThereAreNoMonitors) {
    P<CSystemInformation> info = make<CSystemInformation>(P<IDisplayProvider>());
    EXPECT_EQ(info->getMonitorCount(), 0);
    EXPECT_EQ(info->getMonitorAt(0, 0, false), -1);
    EXPECT_TRUE(info->checkScreenResolution(1024, 768, u"App", true, nullptr));
    EXPECT_TRUE(info->checkScreenResolutionAt(0, 0, 1024, 768, u"App", true, nullptr));
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 96);
    int32_t x = 1, y = 1, w = 1, h = 1;
    info->getWorkArea(x, y, w, h);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_THROW(info->getMonitorDpi(0), CInvalidArgError);
}

TEST(SystemInformationTest, FailedReadIsRetriedOnTheNextQuery) {
    P<FakeDisplays> displays = make<FakeDisplays>(kSideBySide);
    displays->failures = 1;
    P<CSystemInformation> info = make<CSystemInformation>(displays);
    try {
        info->getMonitorCount();
        ADD_FAILURE() << "no error";
    } catch (const CError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Error while fetching monitor information");
    }
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(displays->reads, 2);
}

// Puts a fresh localiser in place for one scope.
class LocalizerScope {
public:
    LocalizerScope() : m_saved(getStringLocalizer()) { getStringLocalizer() = make<CStringLocalizer>(); }
    ~LocalizerScope() { getStringLocalizer() = m_saved; }

private:
    P<IStringLocalizer> m_saved;
};

struct ResolutionCase {
    SMonitorRecord monitor;
    int32_t minWidth, minHeight;
    bool ok;
    std::string message; // empty: none shown
};

TEST(SystemInformationTest, ResolutionCheckScalesByTheMonitorsDpi) {
    LocalizerScope localizer;
    const std::string caption = "Screen resolution not supported|";
    const std::string tail = " Please increase the resolution to avoid graphical problems.";
    const std::vector<ResolutionCase> cases = {
        {{0, 0, 1024, 768, 24, 96}, 1024, 768, true, ""},
        {{0, 0, 1023, 768, 24, 96}, 1024, 768, false,
         caption + "App is designed for a minimum screen resolution of 1024 x 768 at 96  DPI." + tail},
        {{0, 0, 1280, 1024, 24, 144}, 1024, 768, false,
         caption + "App is designed for a minimum screen resolution of 1536 x 1152 at 144  DPI." + tail},
        {{0, 0, 1536, 1152, 24, 144}, 1024, 768, true, ""},
        {{0, 0, 100, 599, 24, 96}, -1, 600, false,
         caption + "App was designed for a minimum vertical screen resolution of 600 pixels at 96 DPI." + tail},
        {{0, 0, 100, 600, 24, 96}, -1, 600, true, ""},
        {{0, 0, 799, 10, 24, 96}, 800, -1, false,
         caption + "App was designed for a minimum horizontal screen resolution of 800 pixels at 96 DPI." + tail},
        // A minimum of 0 beside a positive one uses the text with both sizes.
        {{0, 0, 799, 10, 24, 96}, 800, 0, false,
         caption + "App is designed for a minimum screen resolution of 800 x 0 at 96  DPI." + tail},
        {{0, 0, 100, 100, 24, 120}, 0, -5, true, ""},
        // 97 pixels at 96 dpi are 121.25 at 120 dpi: truncated to 121.
        {{0, 0, 121, 121, 24, 120}, 97, 97, true, ""},
    };
    for (const ResolutionCase& c : cases) {
        P<FakeDisplays> displays = make<FakeDisplays>(std::vector<SMonitorRecord>{c.monitor});
        P<CSystemInformation> info = make<CSystemInformation>(displays);
        int parent = 0;
        EXPECT_EQ(info->checkScreenResolution(c.minWidth, c.minHeight, u"App", true, &parent), c.ok)
            << c.minWidth << "x" << c.minHeight;
        if (c.message.empty()) {
            EXPECT_TRUE(displays->messages.empty());
        } else {
            ASSERT_EQ(displays->messages.size(), 1u);
            EXPECT_EQ(displays->messages[0], c.message);
            EXPECT_EQ(displays->parents[0], &parent);
        }
        // Without showMessage the answer is the same and nothing is shown.
        P<FakeDisplays> quiet = make<FakeDisplays>(std::vector<SMonitorRecord>{c.monitor});
        EXPECT_EQ(make<CSystemInformation>(quiet)->checkScreenResolution(c.minWidth, c.minHeight, u"App", false,
                                                                          nullptr),
                  c.ok);
        EXPECT_TRUE(quiet->messages.empty());
    }
}

TEST(SystemInformationTest, MonitorsAppearingLaterAreSeenOnce) {
    // Before the display is up there are none; once there are some, they are kept.
    P<FakeDisplays> displays = make<FakeDisplays>(std::vector<SMonitorRecord>{});
    P<CSystemInformation> info = make<CSystemInformation>(displays);
    EXPECT_EQ(info->getMonitorCount(), 0);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 96);
    displays->setMonitors(kSideBySide);
    EXPECT_EQ(info->getMonitorCount(), 2);
    displays->setMonitors({});
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(displays->reads, 3);
}

TEST(SystemInformationTest, ZeroMinimumsNeedNoMonitor) {
    P<FakeDisplays> displays = make<FakeDisplays>(kSideBySide);
    P<CSystemInformation> info = make<CSystemInformation>(displays);
    EXPECT_TRUE(info->checkScreenResolution(0, 0, u"App", true, nullptr));
    EXPECT_EQ(displays->reads, 0);
}

TEST(SystemInformationTest, MessageTextsComeFromTheLocalizer) {
    LocalizerScope localizer;
    getStringLocalizer()->setTranslation(u"tessel.CDisplayInformation.MonitorSize.Caption", u"Aufl\u00f6sung");
    getStringLocalizer()->setTranslation(u"tessel.CDisplayInformation.MonitorSize.Message",
                                         u"%APPNAME%: %XRES%/%YRES%/%DPISCALE%/%XRES%");
    getStringLocalizer()->setTranslation(u"tessel.CDisplayInformation.MonitorHeight.Message", u"H %YRES%");
    getStringLocalizer()->setTranslation(u"tessel.CDisplayInformation.MonitorWidth.Message", u"W %XRES%");
    P<FakeDisplays> displays = make<FakeDisplays>(std::vector<SMonitorRecord>{{0, 0, 640, 480, 24, 192}});
    P<CSystemInformation> info = make<CSystemInformation>(displays);
    EXPECT_FALSE(info->checkScreenResolution(640, 480, u"Brenner", true, nullptr));
    EXPECT_FALSE(info->checkScreenResolution(-1, 480, u"Brenner", true, nullptr));
    EXPECT_FALSE(info->checkScreenResolution(640, -1, u"Brenner", true, nullptr));
    EXPECT_EQ(displays->messages, (std::vector<std::string>{"Aufl\xC3\xB6sung|Brenner: 1280/960/192/1280",
                                                            "Aufl\xC3\xB6sung|H 960", "Aufl\xC3\xB6sung|W 1280"}));
}

// A /proc folder of the test's own making.
class FakeProc {
public:
    void add(uint32_t pid, uint32_t ppid, const std::string& comm, const std::string& exe = "") {
        const std::filesystem::path folder = m_root / std::to_string(pid);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "stat") << pid << " (" << comm << ") S " << ppid << " 1 1 0 -1 4194560 0\n";
        if (!exe.empty())
            std::filesystem::create_symlink(exe, folder / "exe");
    }
    void addRaw(const std::string& name, const std::string& stat) {
        std::filesystem::create_directories(m_root / name);
        std::ofstream(m_root / name / "stat") << stat;
    }
    std::string root() const { return m_root.string(); }

private:
    streamtest::TempFolder m_folder;
    std::filesystem::path m_root = std::filesystem::path(m_folder.file("proc"));
};

struct ProcessRow {
    uint32_t pid;
    uint32_t ppid;
    std::string name;
    bool operator==(const ProcessRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ProcessRow& row) {
    return out << row.pid << "/" << row.ppid << "/" << row.name;
}

std::vector<ProcessRow> rowsOf(IArray& processes) {
    std::vector<ProcessRow> rows;
    for (int32_t i = 0; i < processes.getSize(); ++i) {
        auto* process = dynamic_cast<IProcessInformation*>(processes.get(i));
        rows.push_back({process->getProcessId(), process->getParentProcessId(), textOf(process->getName())});
    }
    return rows;
}

// The tree as text: "id[child child]" for each root, blank-separated.
std::string treeText(IList<IProcessInformationNode>& nodes, int depth = 0) {
    std::string text;
    if (depth > 64)
        return "...";
    for (int32_t i = 0; i < nodes.size(); ++i) {
        P<IProcessInformationNode> node = nodes.get(i);
        if (!text.empty())
            text += " ";
        text += std::to_string(node->getProcessId());
        P<IList<IProcessInformationNode>> children = node->getChildren();
        if (children->size() > 0)
            text += "[" + treeText(*children, depth + 1) + "]";
    }
    return text;
}

class ProcessListTest : public testing::Test {
protected:
    void SetUp() override {
        proc.add(12, 2, "w\xC3\xA4rter");
        proc.add(0, 0, "idle");
        proc.add(1, 0, "systemd", "/usr/lib/systemd/systemd");
        proc.add(2, 0, "kthreadd");
        proc.add(3, 1, "zed", "/usr/bin/zed (deleted)");
        proc.add(5, 1, "a) (b");
        proc.add(7, 99, "orphan");
        proc.add(8, 8, "self");
        proc.add(10, 11, "ping");
        proc.add(11, 10, "pong");
        proc.addRaw("self", "1 (x) S 0\n");
        proc.addRaw("40", "garbage\n");
        proc.addRaw("41", "");
    }

    FakeProc proc;
};

TEST_F(ProcessListTest, FlatListFromProc) {
    P<CSystemInformation> info = make<CSystemInformation>(P<IDisplayProvider>(), proc.root());
    P<IArray> processes = info->getProcesses();
    const std::vector<ProcessRow> expected = {
        {0, 0, "idle"}, {1, 0, "systemd"}, {2, 0, "kthreadd"}, {3, 1, "zed"},      {5, 1, "a) (b"},
        {7, 99, "orphan"}, {8, 8, "self"}, {10, 11, "ping"},  {11, 10, "pong"},    {12, 2, "w\xC3\xA4rter"},
    };
    EXPECT_EQ(rowsOf(*processes), expected);
}

TEST_F(ProcessListTest, TopLevelAreIdZeroAndOrphans) {
    P<CSystemInformation> info = make<CSystemInformation>(P<IDisplayProvider>(), proc.root());
    P<IArray> top = info->getTopLevelProcesses();
    EXPECT_EQ(rowsOf(*top), (std::vector<ProcessRow>{{0, 0, "idle"}, {7, 99, "orphan"}}));
}

TEST_F(ProcessListTest, TreeInAscendingIdsEndsAtLoops) {
    P<CSystemInformation> info = make<CSystemInformation>(P<IDisplayProvider>(), proc.root());
    P<IList<IProcessInformationNode>> roots = info->getProcessTree();
    // 8 names itself as parent and 10 and 11 name each other: each loop is cut once.
    EXPECT_EQ(treeText(*roots), "0[1[3 5] 2[12]] 7 8 11[10]");
}

TEST(ProcessListMissingTest, MissingProcFolderGivesNothing) {
    P<CSystemInformation> info = make<CSystemInformation>(P<IDisplayProvider>(), "/nonexistent/proc");
    EXPECT_EQ(info->getProcesses()->getSize(), 0);
    EXPECT_EQ(info->getTopLevelProcesses()->getSize(), 0);
    EXPECT_EQ(info->getProcessTree()->size(), 0);
}

// Our own process and its parent against what ps reports; processes that came or went
// between the two reads are ignored.
TEST(ProcessListLiveTest, AgreesWithPs) {
    const std::string ps = commandOutput("ps -eo pid=,ppid=");
    if (ps.empty())
        GTEST_SKIP() << "ps is not available";
    P<IArray> processes = make<CSystemInformation>()->getProcesses();
    std::map<uint32_t, uint32_t> ours;
    for (const ProcessRow& row : rowsOf(*processes))
        ours[row.pid] = row.ppid;
    std::istringstream lines(ps);
    uint32_t pid, ppid;
    int compared = 0;
    while (lines >> pid >> ppid) {
        auto found = ours.find(pid);
        if (found == ours.end())
            continue;
        EXPECT_EQ(found->second, ppid) << pid;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    ASSERT_TRUE(ours.count(uint32_t(getpid())));
    EXPECT_EQ(ours[uint32_t(getpid())], uint32_t(getppid()));

    // Our own name is the program's file name.
    for (const ProcessRow& row : rowsOf(*processes)) {
        if (row.pid == uint32_t(getpid())) {
            // A program rebuilt while it runs shows " (deleted)" after its name.
            std::string own = std::filesystem::read_symlink("/proc/self/exe").filename().string();
            const std::string deleted = " (deleted)";
            if (own.size() > deleted.size() && own.compare(own.size() - deleted.size(), deleted.size(), deleted) == 0)
                own.resize(own.size() - deleted.size());
            EXPECT_EQ(row.name, own);
        }
    }
    P<IArray> top = make<CSystemInformation>()->getTopLevelProcesses();
    std::set<uint32_t> topIds;
    for (const ProcessRow& row : rowsOf(*top))
        topIds.insert(row.pid);
    EXPECT_FALSE(topIds.count(uint32_t(getpid())));
}

} // namespace
