#include "tessel/win32/CProcess.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/ISignalFactory.h"
#include "tessel/IThreadManager.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/commandLine.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tessel::win32 {

namespace {

constexpr uint32_t kWaitObject0 = 0;
constexpr uint32_t kWaitTimeout = 258;
constexpr uint32_t kInfinite = 0xFFFFFFFFu;

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    if (!utf8.get() || utf8->isNull() || utf8->isEmpty())
        return {};
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

[[noreturn]] void throwStartError(const std::string& path, int error) {
    const char* reason = strerrordesc_np(error);
    std::string message = "Error executing file '" + path + "': '" + (reason ? reason : "Unknown error") + "'.";
    String text = fromUTF8(message.c_str(), int32_t(message.size()));
    if (error == ENOENT || error == ENOTDIR)
        throw CFileNotFoundError(text);
    throw CError(text);
}

struct SLevel {
    int32_t level;
    int nice;
};

// The Windows priority classes as nice values, idle to real time.
constexpr SLevel kLevels[] = {{-20, 19}, {-10, 10}, {0, 0}, {10, -5}, {20, -10}, {30, -20}};

} // namespace

int CProcess::niceOfLevel(int32_t level) {
    for (const SLevel& entry : kLevels) {
        if (entry.level == level)
            return entry.nice;
    }
    return 0;
}

int32_t CProcess::levelOfNice(int nice) {
    for (const SLevel& entry : kLevels) {
        if (entry.nice == nice)
            return entry.level;
    }
    return 0;
}

CProcess::CProcess(const IURI& program, const String& arguments, const IURI* workingFolder, int32_t priorityLevel)
    : m_mutex(createMutex()), m_exited(getSignalFactory()->createSignal()) {
    m_exited->reset();
    std::string path = toLocalPath(program);
    if (path.empty())
        throwStartError(utf8Of(const_cast<IURI&>(program).toString()), ENOENT);
    std::vector<std::string> args = splitCommandLine(utf8Of(arguments));
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the standard streams go to the program, whatever this process has open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string folder;
    if (workingFolder && !workingFolder->isEmpty()) {
        folder = toLocalPath(*workingFolder);
        if (folder.empty()) {
            posix_spawn_file_actions_destroy(&actions);
            throwStartError(path, ENOENT);
        }
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = -1;
    int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throwStartError(path, error);
    m_pid = pid;
    // Nothing else reaps our children, so the id still names this program here.
    m_pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (priorityLevel != 0)
        setPriority(priorityLevel);

    SThreadStart watch;
    watch.owner = PFrail<IBase>(static_cast<IBase*>(static_cast<IWin32Process*>(this)), true);
    watch.routine = [this] { watchExit(); };
    try {
        getThreadManager()->createThread(watch);
    } catch (...) {
        // Without a watcher the program would stay a zombie; end it rather than lose it.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (m_pidfd >= 0)
            close(m_pidfd);
        throw;
    }
}

CProcess::~CProcess() {
    if (m_pidfd >= 0)
        close(m_pidfd);
}

void CProcess::watchExit() {
    siginfo_t info {};
    const idtype_t type = m_pidfd >= 0 ? idtype_t(P_PIDFD) : P_PID;
    const id_t id = m_pidfd >= 0 ? id_t(m_pidfd) : id_t(m_pid);
    // First only wait for the end, then reap under the lock (see m_mutex).
    int result;
    do {
        result = waitid(type, id, &info, WEXITED | WNOWAIT);
    } while (result != 0 && errno == EINTR);
    {
        CMutexLock guard(m_mutex);
        do {
            result = waitid(type, id, &info, WEXITED);
        } while (result != 0 && errno == EINTR);
        m_reaped = true;
        if (result == 0) {
            if (info.si_code == CLD_EXITED)
                m_exitCode = info.si_status & 0xFF;
            else if (m_terminated && info.si_status == SIGKILL)
                m_exitCode = 0;
            else
                m_exitCode = (128 + info.si_status) & 0xFF;
        }
    }
    m_exited->set();
    callExitCallbacks();
}

int32_t CProcess::getProcessId() {
    return m_pid > 0 ? int32_t(m_pid) : -1;
}

bool CProcess::hasExited() {
    if (m_exited->isSet())
        return true;
    if (m_pidfd < 0)
        return false;
    // Ended but not yet reaped: the watcher records the code in a moment.
    pollfd entry {m_pidfd, POLLIN, 0};
    if (poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN))
        return m_exited->wait(-1);
    return false;
}

int32_t CProcess::getExitCode() {
    if (!hasExited())
        return -1;
    CMutexLock guard(m_mutex);
    return m_exitCode;
}

uint32_t CProcess::terminate(uint32_t milliseconds) {
    {
        CMutexLock guard(m_mutex);
        int error = ESRCH;
        if (!m_reaped) {
            m_terminated = true;
            error = kill(m_pid, SIGKILL) == 0 ? 0 : errno;
        }
        if (error != 0)
            throwWin32Error(error, String(u"Error terminating process"));
    }
    return m_exited->wait(milliseconds == kInfinite ? -1 : int64_t(milliseconds)) ? kWaitObject0 : kWaitTimeout;
}

bool CProcess::setPriority(int32_t level) {
    CMutexLock guard(m_mutex);
    return !m_reaped && setpriority(PRIO_PROCESS, id_t(m_pid), niceOfLevel(level)) == 0;
}

int32_t CProcess::getPriority() {
    CMutexLock guard(m_mutex);
    int nice = -1;
    if (!m_reaped) {
        errno = 0;
        nice = getpriority(PRIO_PROCESS, id_t(m_pid));
    }
    if (m_reaped || (nice == -1 && errno != 0))
        throw CError(String(u"getProcessPriority failed. Maybe the process isn't running anymore?"),
                     String(u"CProcess"));
    return levelOfNice(nice);
}

int CProcess::getHandle() {
    return m_pidfd;
}

} // namespace tessel::win32
