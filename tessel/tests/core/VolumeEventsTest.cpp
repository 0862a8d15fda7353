#include "tessel/CConstArray.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IFileSystemVolumeListener.h"
#include "tessel/win32/CFileSystem.h"
#include "tessel/win32/CFileSystemVolume.h"

#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tessel;
using streamtest::TempFolder;
using streamtest::runTool;
using streamtest::writeBytes;

namespace {

struct SEvent {
    std::string listener;
    bool added;
    std::string root;
    std::thread::id thread;
    bool operator==(const SEvent& other) const {
        return listener == other.listener && added == other.added && root == other.root && thread == other.thread;
    }
};

std::ostream& operator<<(std::ostream& out, const SEvent& event) {
    return out << event.listener << (event.added ? " added " : " removed ") << event.root;
}

class CEventLog {
public:
    void add(SEvent event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
        m_changed.notify_all();
    }
    // The events once there are `count`, or what came within five seconds.
    std::vector<SEvent> waitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_events.size() >= count; });
        std::vector<SEvent> events = std::move(m_events);
        m_events.clear();
        return events;
    }
    size_t size() {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SEvent> m_events;
};

class CRecorder : public CObject, public virtual IFileSystemVolumeListener {
public:
    CRecorder(std::string name, CEventLog& log, std::atomic<bool>* destroyed = nullptr,
              IFileSystem* removeFrom = nullptr)
        : m_name(std::move(name)), m_log(log), m_destroyed(destroyed), m_removeFrom(removeFrom) {}
    // A weak listener leaves the list before it goes.
    ~CRecorder() override {
        if (m_removeFrom)
            m_removeFrom->removeVolumeListener(this);
        if (m_destroyed)
            *m_destroyed = true;
    }
    void onVolumeArrival(IFileSystem&, IFileSystemVolume& volume) override { record(true, volume); }
    void onVolumeRemoval(IFileSystem&, IFileSystemVolume& volume) override { record(false, volume); }

private:
    void record(bool added, IFileSystemVolume& volume) {
        m_log.add({m_name, added, textOf(dynamic_cast<win32::CFileSystemVolume&>(volume).getRoot()),
                   std::this_thread::get_id()});
    }
    std::string m_name;
    CEventLog& m_log;
    std::atomic<bool>* m_destroyed;
    IFileSystem* m_removeFrom;
};

// A thread that runs its own GLib main context after a set-up step on it.
class CLoopThread {
public:
    explicit CLoopThread(const std::function<void()>& setUp) {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        m_thread = std::thread([this, setUp, &ready] {
            m_context = g_main_context_new();
            g_main_context_push_thread_default(m_context);
            m_loop = g_main_loop_new(m_context, FALSE);
            setUp();
            ready.set_value();
            g_main_loop_run(m_loop);
            g_main_context_pop_thread_default(m_context);
        });
        started.wait();
    }
    ~CLoopThread() {
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit, [](gpointer loop) { return g_main_loop_quit(static_cast<GMainLoop*>(loop)), G_SOURCE_REMOVE; },
            m_loop, nullptr);
        g_source_attach(quit, m_context);
        g_source_unref(quit);
        m_thread.join();
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    std::thread::id id() const { return m_thread.get_id(); }

private:
    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
};

// The table is replaced whole, as the kernel's is, so no round reads half of it.
void writeTable(const std::string& path, const std::string& lines) {
    writeBytes(path + ".new", lines);
    std::filesystem::rename(path + ".new", path);
}

const char* const kRoot = "20 1 254:0 / / rw,relatime - ext4 /dev/tessel-test-root rw\n";
const char* const kData = "21 20 254:1 / /data rw,relatime - ext4 /dev/tessel-test-data rw\n";
const char* const kStick = "22 20 8:17 / /media/stick rw,relatime - vfat /dev/tessel-test-stick rw\n";
const char* const kMemory = "23 20 0:77 / /run/scratch rw,relatime - tmpfs tmpfs rw\n";

TEST(VolumeEventsTest, MountsThatComeAndGoAreAnnouncedOnTheListenersThread) {
    TempFolder temp;
    std::string table = temp.file("mountinfo");
    writeTable(table, std::string(kRoot) + kData);
    P<win32::CFileSystem> fileSystem = make<win32::CFileSystem>(table);
    CEventLog log;
    P<CRecorder> first = make<CRecorder>("first", log);
    P<CRecorder> second = make<CRecorder>("second", log);
    auto listeners = std::make_unique<CLoopThread>([&] {
        fileSystem->addVolumeListener(first.get());
        fileSystem->addFrailVolumeListener(second.get());
    });
    std::thread::id thread = listeners->id();
    ASSERT_NE(thread, std::this_thread::get_id());

    // Memory file systems are no drives.
    writeTable(table, std::string(kRoot) + kData + kStick + kMemory);
    fileSystem->recheckVolumes();
    EXPECT_EQ(log.waitFor(2), (std::vector<SEvent>{{"second", true, "/media/stick/", thread},
                                                   {"first", true, "/media/stick/", thread}}));

    writeTable(table, std::string(kRoot) + kStick);
    fileSystem->recheckVolumes();
    EXPECT_EQ(log.waitFor(2), (std::vector<SEvent>{{"second", false, "/data/", thread},
                                                   {"first", false, "/data/", thread}}));

    // Nothing changed: nothing to tell.
    fileSystem->recheckVolumes();
    fileSystem->removeVolumeListener(second.get());
    writeTable(table, std::string(kRoot));
    fileSystem->recheckVolumes();
    EXPECT_EQ(log.waitFor(1), (std::vector<SEvent>{{"first", false, "/media/stick/", thread}}));

    // A table that cannot be read changes nothing.
    std::filesystem::remove(table);
    fileSystem->recheckVolumes();
    writeTable(table, std::string(kRoot) + kData);
    fileSystem->recheckVolumes();
    EXPECT_EQ(log.waitFor(1), (std::vector<SEvent>{{"first", true, "/data/", thread}}));
    listeners.reset();
}

TEST(VolumeEventsTest, OnlyOwnedListenersAreKeptAlive) {
    TempFolder temp;
    std::string table = temp.file("mountinfo");
    writeTable(table, kRoot);
    P<win32::CFileSystem> fileSystem = make<win32::CFileSystem>(table);
    CEventLog log;
    std::atomic<bool> weakGone = false;
    std::atomic<bool> ownedGone = false;
    P<CRecorder> weak = make<CRecorder>("weak", log, &weakGone, fileSystem.get());
    P<CRecorder> owned = make<CRecorder>("owned", log, &ownedGone);
    auto listeners = std::make_unique<CLoopThread>([&] {
        fileSystem->addFrailVolumeListener(weak.get());
        fileSystem->addVolumeListener(owned.get());
    });
    weak = nullptr;
    owned = nullptr;
    EXPECT_TRUE(weakGone);
    EXPECT_FALSE(ownedGone);

    writeTable(table, std::string(kRoot) + kStick);
    fileSystem->recheckVolumes();
    EXPECT_EQ(log.waitFor(1), (std::vector<SEvent>{{"owned", true, "/media/stick/", listeners->id()}}));
    fileSystem = nullptr;
    EXPECT_TRUE(ownedGone);
    listeners.reset();
}

TEST(VolumeEventsTest, AListenerMayEndTheFileSystem) {
    TempFolder temp;
    std::string table = temp.file("mountinfo");
    writeTable(table, kRoot);
    CEventLog log;
    P<win32::CFileSystem> fileSystem = make<win32::CFileSystem>(table);
    // The first one told lets the file system go; the other hears nothing.
    class CEnder : public CObject, public virtual IFileSystemVolumeListener {
    public:
        CEnder(P<win32::CFileSystem>& holder, CEventLog& log) : m_holder(holder), m_log(log) {}
        void onVolumeArrival(IFileSystem&, IFileSystemVolume&) override {
            m_holder = nullptr;
            m_log.add({"ender", true, "", std::this_thread::get_id()});
        }
        void onVolumeRemoval(IFileSystem&, IFileSystemVolume&) override {}

    private:
        P<win32::CFileSystem>& m_holder;
        CEventLog& m_log;
    };
    win32::CFileSystem* raw = fileSystem.get();
    auto listeners = std::make_unique<CLoopThread>([&] {
        raw->addVolumeListener(make<CRecorder>("other", log).get());
        raw->addVolumeListener(make<CEnder>(fileSystem, log).get());
    });
    writeTable(table, std::string(kRoot) + kStick + kData);
    raw->recheckVolumes();
    std::vector<SEvent> events = log.waitFor(1);
    listeners.reset();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].listener, "ender");
    EXPECT_FALSE(fileSystem);
}

std::string linkText(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

// The kernel's own mark: a bind mount in a private mount namespace of a child, whose
// mount table the file system watches. Needs the right to make mount namespaces.
TEST(VolumeEventsTest, TheKernelsMarkOfAMountTable) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mount namespaces need root";
    TempFolder temp;
    std::filesystem::create_directories(temp.file("source"));
    std::filesystem::create_directories(temp.file("point"));
    const char* argv[] = {"unshare", "-m", "--propagation", "private", "sleep", "30", nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        GTEST_SKIP() << "no unshare";
    std::string own = linkText("/proc/self/ns/mnt");
    std::string ns = "/proc/" + std::to_string(child) + "/ns/mnt";
    for (int i = 0; i < 500 && linkText(ns) == own; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    struct SChild {
        pid_t pid;
        ~SChild() {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } guard{child};
    if (linkText(ns).empty() || linkText(ns) == own)
        GTEST_SKIP() << "no private mount namespace here";

    std::string pid = std::to_string(child);
    std::string point = temp.file("point");
    P<win32::CFileSystem> fileSystem = make<win32::CFileSystem>("/proc/" + pid + "/mountinfo");
    CEventLog log;
    auto listeners = std::make_unique<CLoopThread>(
        [&] { fileSystem->addVolumeListener(make<CRecorder>("listener", log).get()); });
    ASSERT_EQ(runTool({"nsenter", "-t", pid, "-m", "mount", "--bind", temp.file("source"), point}, "/dev/null"), 0);
    win32::CVolumeManager volumes("/proc/" + pid + "/mountinfo");
    P<CConstArray> drives = volumes.getLogicalDrives();
    bool isDrive = false;
    for (int32_t i = 0; i < drives->getCount(); ++i)
        isDrive = isDrive || textOf(String(dynamic_cast<IString*>(drives->get(i)))) == point + "/";
    if (!isDrive) {
        listeners.reset();
        GTEST_SKIP() << "the temporary folder is on no block device";
    }
    EXPECT_EQ(log.waitFor(1), (std::vector<SEvent>{{"listener", true, point + "/", listeners->id()}}));
    ASSERT_EQ(runTool({"nsenter", "-t", pid, "-m", "umount", point}, "/dev/null"), 0);
    EXPECT_EQ(log.waitFor(1), (std::vector<SEvent>{{"listener", false, point + "/", listeners->id()}}));
    listeners.reset();
}

} // namespace
