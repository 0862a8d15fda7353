#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/IMutexFactory.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CGlobalMutexImpl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tessel;

namespace {

using Clock = std::chrono::steady_clock;

int64_t elapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

String utf8(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

P<IMutex> globalMutex(const std::string& name) {
    return createMutexFactory()->createGlobalMutex(utf8(name));
}

// The other process: this test program started again with the mutex name in the
// environment. It runs one command a line from fd 3 and answers each on fd 4.
constexpr const char* kHelperVariable = "TESSEL_NAMED_MUTEX_HELPER";
constexpr int kCommandFd = 3;
constexpr int kReplyFd = 4;

void writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// A line without its line feed; false at the end or when nothing comes within the time.
bool readLine(int fd, std::string& line, int timeoutMs) {
    line.clear();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wanted{fd, POLLIN, 0};
        if (left <= 0 || poll(&wanted, 1, int(left)) <= 0)
            return false;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

int runHelper(const char* name) {
    P<IMutex> mutex;
    try {
        mutex = globalMutex(name);
        writeLine(kReplyFd, "ready");
    } catch (const CException& error) {
        writeLine(kReplyFd, "error " + textOf(error.getMessage()));
        return 1;
    }
    std::string command;
    while (readLine(kCommandFd, command, 60000)) {
        if (command == "lock") {
            try {
                mutex->lock();
                writeLine(kReplyFd, "locked");
            } catch (const CException& error) {
                writeLine(kReplyFd, "error " + textOf(error.getMessage()));
            }
        } else if (command == "unlock") {
            mutex->unlock();
            writeLine(kReplyFd, "unlocked");
        } else if (command.rfind("try ", 0) == 0) {
            writeLine(kReplyFd, mutex->tryLock(uint32_t(std::stoul(command.substr(4)))) ? "true" : "false");
        } else {
            break;
        }
    }
    return 0;
}

class HelperEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* name = std::getenv(kHelperVariable))
            _exit(runHelper(name));
    }
};

[[maybe_unused]] ::testing::Environment* const helperEnvironment =
    ::testing::AddGlobalTestEnvironment(new HelperEnvironment);

// Fds above the standard ones, so that moving them to 3 and 4 in the child always clears
// their close-on-exec flag.
int highFd(int fd) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            posix_spawn_file_actions_t* actions, bool searchPath) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int result = searchPath ? posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data())
                                  : posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data());
    return result == 0 ? pid : -1;
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

class Helper {
public:
    explicit Helper(const std::string& name) {
        int commands[2], replies[2];
        if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
            return;
        commands[0] = highFd(commands[0]);
        replies[1] = highFd(replies[1]);
        m_commands = commands[1];
        m_replies = replies[0];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        posix_spawn_file_actions_adddup2(&actions, replies[1], kReplyFd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> environment = currentEnvironment();
        environment.push_back(std::string(kHelperVariable) + "=" + name);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        m_pid = spawn({self, "--gtest_filter=NamedMutexTest.*"}, environment, &actions, false);
        posix_spawn_file_actions_destroy(&actions);
        close(commands[0]);
        close(replies[1]);
    }
    ~Helper() {
        if (m_commands >= 0)
            close(m_commands);
        if (m_replies >= 0)
            close(m_replies);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The helper's answer to a command (nothing: the first line it writes).
    std::string ask(const std::string& command = std::string()) {
        if (!command.empty())
            writeLine(m_commands, command);
        std::string reply;
        return readLine(m_replies, reply, 20000) ? reply : "(no reply)";
    }

    void killHard() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
};

// Each test gets its own runtime folder, so runs never meet another's lock files.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessel-mutex-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        saveAndSet("XDG_RUNTIME_DIR", m_root + "/run");
        mkdir((m_root + "/run").c_str(), 0700);
    }
    void TearDown() override {
        for (auto& [name, value] : m_saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void saveAndSet(const std::string& name, const char* value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = {old != nullptr, old ? old : ""};
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    void saveAndSet(const std::string& name, const std::string& value) { saveAndSet(name, value.c_str()); }

    // Whether flock(1) of util-linux finds the lock file free.
    static bool shellFlockFree(const std::string& path) {
        const pid_t pid = spawn({"flock", "-n", path, "true"}, currentEnvironment(), nullptr, true);
        if (pid <= 0)
            return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Whether another thread of this process gets the mutex at once.
    static bool freeForAnotherThread(const P<IMutex>& mutex) {
        return std::async(std::launch::async, [&] {
                   const bool taken = mutex->tryLock(0);
                   if (taken)
                       mutex->unlock();
                   return taken;
               }).get();
    }

    std::string m_root;
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};

TEST_F(NamedMutexTest, ProcessesExcludeEachOther) {
    P<IMutex> mine = globalMutex("shared");
    Helper other("shared");
    ASSERT_EQ(other.ask(), "ready");
    ASSERT_EQ(other.ask("lock"), "locked");

    EXPECT_FALSE(mine->tryLock(0));
    const auto start = Clock::now();
    EXPECT_FALSE(mine->tryLock(150));
    EXPECT_GE(elapsedMs(start), 150);
    EXPECT_LT(elapsedMs(start), 5000);
    // A different name is a different lock.
    P<IMutex> unrelated = globalMutex("unrelated");
    EXPECT_TRUE(unrelated->tryLock(0));
    unrelated->unlock();

    // A release in the other process ends a waiting tryLock.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(other.ask("unlock"), "unlocked");
    });
    EXPECT_TRUE(mine->tryLock(10000));
    release.join();
    EXPECT_EQ(other.ask("try 0"), "false");
    EXPECT_EQ(other.ask("try 100"), "false");
    mine->unlock();
    EXPECT_EQ(other.ask("try 0"), "true");
    EXPECT_EQ(other.ask("unlock"), "unlocked");
}

TEST_F(NamedMutexTest, TheHolderMayLockAgain) {
    Helper other("again");
    ASSERT_EQ(other.ask(), "ready");
    ASSERT_EQ(other.ask("lock"), "locked");
    ASSERT_EQ(other.ask("lock"), "locked");
    ASSERT_EQ(other.ask("try 0"), "true");
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    P<IMutex> mine = globalMutex("again");
    EXPECT_FALSE(mine->tryLock(0));
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_TRUE(mine->tryLock(0));

    // The same within this process: threads, and objects of the same name, share the lock.
    mine->lock();
    mine->unlock();
    EXPECT_FALSE(freeForAnotherThread(mine));
    P<IMutex> sameName = globalMutex("again");
    EXPECT_TRUE(sameName->tryLock(0));
    sameName->unlock();
    EXPECT_FALSE(freeForAnotherThread(sameName));
    // A thread that does not hold it cannot release it.
    std::async(std::launch::async, [&] { mine->unlock(); }).get();
    EXPECT_FALSE(freeForAnotherThread(mine));
    mine->unlock();
    EXPECT_TRUE(freeForAnotherThread(mine));
    EXPECT_TRUE(freeForAnotherThread(sameName));
}

TEST_F(NamedMutexTest, AHolderThatDiesReleasesTheLock) {
    P<IMutex> mine = globalMutex("abandoned");
    {
        Helper holder("abandoned");
        ASSERT_EQ(holder.ask(), "ready");
        ASSERT_EQ(holder.ask("lock"), "locked");
        EXPECT_FALSE(mine->tryLock(0));
        holder.killHard();
        EXPECT_TRUE(mine->tryLock(5000));
        mine->unlock();
    }
    {
        Helper holder("abandoned");
        ASSERT_EQ(holder.ask(), "ready");
        ASSERT_EQ(holder.ask("lock"), "locked");
        holder.killHard();
        mine->lock();
        EXPECT_FALSE(shellFlockFree(win32::CGlobalMutexImpl::getLockFilePath(u"abandoned")));
        mine->unlock();
    }
}

TEST_F(NamedMutexTest, ContendsWithFlockOfTheShell) {
    const std::string path = win32::CGlobalMutexImpl::getLockFilePath(u"tool");
    P<IMutex> mine = globalMutex("tool");
    EXPECT_TRUE(shellFlockFree(path));
    mine->lock();
    EXPECT_FALSE(shellFlockFree(path));
    mine->unlock();
    EXPECT_TRUE(shellFlockFree(path));

    // flock(1) holding the file while cat runs: cat echoes a line once the lock is held.
    int input[2], output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const pid_t pid = spawn({"flock", path, "cat"}, currentEnvironment(), &actions, true);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    ASSERT_GT(pid, 0);
    writeLine(input[1], "held");
    std::string line;
    EXPECT_TRUE(readLine(output[0], line, 20000));
    EXPECT_EQ(line, "held");
    EXPECT_FALSE(mine->tryLock(50));
    close(input[1]);
    EXPECT_TRUE(mine->tryLock(10000));
    mine->unlock();
    close(output[0]);
    waitpid(pid, nullptr, 0);
}

TEST_F(NamedMutexTest, LockFilesArePrivateAndNamedSafely) {
    const std::string folder = m_root + "/run/velmora";
    P<IMutex> mutex = globalMutex("a/b c\xC3\xA9%");
    const std::string path = folder + "/a%2Fb%20c%C3%A9%25.lock";
    EXPECT_EQ(win32::CGlobalMutexImpl::getLockFilePath(utf8("a/b c\xC3\xA9%")), path);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Without a runtime folder the cache folder holds them, made private too.
    saveAndSet("XDG_RUNTIME_DIR", nullptr);
    saveAndSet("XDG_CACHE_HOME", m_root + "/cache");
    EXPECT_EQ(win32::CGlobalMutexImpl::getLockFilePath(u"x"), m_root + "/cache/velmora/x.lock");
    ASSERT_EQ(stat((m_root + "/cache/velmora").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    saveAndSet("XDG_CACHE_HOME", nullptr);
    saveAndSet("HOME", m_root + "/home");
    EXPECT_EQ(win32::CGlobalMutexImpl::getLockFilePath(u"x"), m_root + "/home/.cache/velmora/x.lock");
}

TEST_F(NamedMutexTest, CreationFailures) {
    auto creationMessage = [](const std::string& name) {
        try {
            globalMutex(name);
        } catch (const CException& error) {
            EXPECT_TRUE(error.getName()->isNull());
            return textOf(error.getMessage());
        }
        return std::string("(created)");
    };

    // A link where the lock file belongs is never followed.
    ASSERT_TRUE(globalMutex("probe"));
    const std::string target = m_root + "/target";
    ASSERT_EQ(symlink(target.c_str(), (m_root + "/run/velmora/linked.lock").c_str()), 0);
    EXPECT_EQ(creationMessage("linked"), "Error createing global mutex linked");
    EXPECT_FALSE(std::filesystem::exists(target));

    // A name longer than a file name may be.
    const std::string longName(300, 'n');
    EXPECT_EQ(creationMessage(longName), "Error createing global mutex " + longName);

    // A folder that cannot be made.
    const std::string file = m_root + "/plain";
    ASSERT_EQ(close(open(file.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    saveAndSet("XDG_RUNTIME_DIR", file);
    EXPECT_EQ(creationMessage("blocked"), "Error createing global mutex blocked");
}

// A process that drops its last use of a name removes the free lock file; one that still
// has the old file open must then meet the new file's holder, not its own stale copy.
TEST_F(NamedMutexTest, RemovedLockFilesAreNotLockedTwice) {
    const std::string path = win32::CGlobalMutexImpl::getLockFilePath(u"cleaned");
    Helper other("cleaned");
    ASSERT_EQ(other.ask(), "ready");
    globalMutex("cleaned");
    EXPECT_FALSE(std::filesystem::exists(path));

    P<IMutex> mine = globalMutex("cleaned");
    mine->lock();
    EXPECT_EQ(other.ask("try 0"), "false");
    EXPECT_EQ(other.ask("try 100"), "false");
    mine->unlock();
    EXPECT_EQ(other.ask("try 0"), "true");
    EXPECT_FALSE(mine->tryLock(0));
    EXPECT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_TRUE(mine->tryLock(0));
    mine->unlock();
}

TEST(MutexRowsTest, LocalTryLockNeverWaits) {
    P<IMutex> mutex = createMutexFactory()->createMutex();
    mutex->lock();
    mutex->lock();
    mutex->unlock();
    const auto start = Clock::now();
    const bool taken = std::async(std::launch::async, [&] { return mutex->tryLock(5000); }).get();
    EXPECT_FALSE(taken);
    EXPECT_LT(elapsedMs(start), 1000);
    mutex->unlock();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    const bool free = mutex->tryLock(0);
                    if (free)
                        mutex->unlock();
                    return free;
                }).get());
}

} // namespace
