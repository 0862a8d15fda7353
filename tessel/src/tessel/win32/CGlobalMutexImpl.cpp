#include "tessel/win32/CGlobalMutexImpl.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessel::win32 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

[[noreturn]] void throwNamed(const char16_t* prefix, const String& name) {
    String message(prefix);
    message.append(name);
    throw CException(message);
}

// Only absolute values count, as the XDG rules say.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::string homeFolder() {
    if (const char* home = absoluteEnv("HOME"))
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

bool makeFolders(const std::string& path, int depth = 0) {
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    const size_t slash = path.rfind('/');
    if (errno != ENOENT || slash == 0 || slash == std::string::npos || depth > 64)
        return false;
    return makeFolders(path.substr(0, slash), depth + 1) && (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST);
}

// The user's private folder of lock files, made when missing; empty when there is none.
std::string lockFolder() {
    std::string folder;
    if (const char* runtime = absoluteEnv("XDG_RUNTIME_DIR"))
        folder = runtime;
    else if (const char* cache = absoluteEnv("XDG_CACHE_HOME"))
        folder = cache;
    else if (std::string home = homeFolder(); !home.empty())
        folder = home + "/.cache";
    else
        return {};
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/velmora";
    if (!makeFolders(folder))
        return {};
    // Another user's folder, or a link, could let someone else hold our locks.
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return {};
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
        return {};
    return folder;
}

// One file name for any mutex name: letters, digits, "-", "_" and "." stay, every other
// byte of the UTF-8 text becomes "%" and two hexadecimal digits.
std::string escapeName(const String& name) {
    static const char hex[] = "0123456789ABCDEF";
    String utf8 = toUTF8(name);
    const uint8_t* data = utf8->getData();
    std::string escaped;
    for (int32_t i = 0; i < utf8->getByteLength(); ++i) {
        const uint8_t c = data[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.') {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

int openLockFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(int fd, const std::string& path) {
    struct stat open {}, named {};
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

struct CGlobalMutexImpl::SShared {
    SShared(std::string lockPath, int lockFd) : path(std::move(lockPath)), fd(lockFd) {}
    ~SShared();

    // Takes the file's lock, waiting until the deadline or, without one, as long as it
    // takes. Called by the thread that holds `threads` and has not yet taken the file.
    bool lockFile(std::optional<Clock::time_point> deadline);
    void unlockFile() { flock(fd, LOCK_UN); }

    const std::string path;
    // Touched only by the thread that holds `threads`, or by construction and destruction.
    int fd;
    std::recursive_timed_mutex threads;
    std::atomic<std::thread::id> owner{};
    int depth = 0;
};

bool CGlobalMutexImpl::SShared::lockFile(std::optional<Clock::time_point> deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (fd < 0 && (fd = openLockFile(path)) < 0)
            return false;
        if (flock(fd, deadline ? LOCK_EX | LOCK_NB : LOCK_EX) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || !deadline)
                return false;
            const auto now = Clock::now();
            if (now >= *deadline)
                return false;
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, *deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(10));
            continue;
        }
        // A process that dropped the last use of the name may have removed the file
        // meanwhile; the lock then belongs to a file nobody else will open.
        if (sameFile(fd, path))
            return true;
        close(fd);
        fd = -1;
    }
}

CGlobalMutexImpl::SShared::~SShared() {
    if (fd < 0)
        return;
    // Removed only while nobody holds it; a process still waiting on the old file notices
    // once it gets the lock and opens the new one.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
        unlink(path.c_str());
    close(fd);
}

namespace {

// The shared state of each lock file that objects of this process use. Left to the end of
// the process on purpose: mutexes may still be released while statics are destroyed.
struct SRegistry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<CGlobalMutexImpl::SShared>> entries;
};

SRegistry& registry() {
    static SRegistry* instance = new SRegistry;
    return *instance;
}

} // namespace

std::string CGlobalMutexImpl::getLockFilePath(const String& name) {
    const std::string folder = lockFolder();
    if (folder.empty())
        throwNamed(u"Error createing global mutex ", name);
    return folder + "/" + escapeName(name) + ".lock";
}

CGlobalMutexImpl::CGlobalMutexImpl(const String& name) : m_name(name) {
    const std::string path = getLockFilePath(name);
    SRegistry& shared = registry();
    std::lock_guard guard(shared.mutex);
    std::weak_ptr<SShared>& entry = shared.entries[path];
    m_shared = entry.lock();
    if (!m_shared) {
        const int fd = openLockFile(path);
        if (fd < 0) {
            shared.entries.erase(path);
            throwNamed(u"Error createing global mutex ", name);
        }
        m_shared = std::make_shared<SShared>(path, fd);
        entry = m_shared;
    }
}

CGlobalMutexImpl::~CGlobalMutexImpl() {
    SRegistry& shared = registry();
    std::lock_guard guard(shared.mutex);
    const std::string path = m_shared->path;
    m_shared.reset();
    auto found = shared.entries.find(path);
    if (found != shared.entries.end() && found->second.expired())
        shared.entries.erase(found);
}

void CGlobalMutexImpl::lock() {
    m_shared->threads.lock();
    if (m_shared->depth == 0 && !m_shared->lockFile(std::nullopt)) {
        m_shared->threads.unlock();
        throwNamed(u"Error locking global mutex ", m_name);
    }
    ++m_shared->depth;
    m_shared->owner = std::this_thread::get_id();
}

void CGlobalMutexImpl::unlock() {
    if (m_shared->owner.load() != std::this_thread::get_id())
        return;
    if (--m_shared->depth == 0) {
        m_shared->owner = std::thread::id();
        m_shared->unlockFile();
    }
    m_shared->threads.unlock();
}

bool CGlobalMutexImpl::tryLock(uint32_t timeoutMs) {
    try {
        std::optional<Clock::time_point> deadline;
        if (timeoutMs != kInfinite) {
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            if (!m_shared->threads.try_lock_until(*deadline))
                return false;
        } else {
            m_shared->threads.lock();
        }
        if (m_shared->depth == 0 && !m_shared->lockFile(deadline)) {
            m_shared->threads.unlock();
            return false;
        }
        ++m_shared->depth;
        m_shared->owner = std::this_thread::get_id();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tessel::win32
