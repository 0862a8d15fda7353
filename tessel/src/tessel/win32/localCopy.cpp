#include "tessel/win32/localCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessel::win32 {

namespace {

constexpr int64_t kChunk = 8 << 20;

class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The temporary file goes unless it was renamed into place.
class CTemporary {
public:
    ~CTemporary() {
        if (!path.empty())
            ::unlink(path.c_str());
    }
    std::string path;
};

int openTemporary(const std::string& destination, CTemporary& temporary) {
    size_t slash = destination.find_last_of('/');
    std::string folder = destination.substr(0, slash + 1);
    std::string name = destination.substr(slash + 1);
    // Seeded once per thread: a random device per file costs more than the copy of a small one.
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        std::string candidate = folder + "." + name + "." + suffix + ".tmp";
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporary.path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// One chunk: copy_file_range, or read and write where the kernel cannot copy between
// the two file systems. The bytes moved, 0 at the end, -1 with errno.
ssize_t copyChunk(int in, int out, size_t length, bool& plain, std::vector<char>& buffer) {
    if (!plain) {
        ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, length, 0);
        if (moved >= 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            return moved;
        plain = true;
    }
    buffer.resize(std::min<size_t>(length, 1 << 20));
    ssize_t got;
    do
        got = ::read(in, buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    for (ssize_t written = 0; got > 0 && written < got;) {
        ssize_t n = ::write(out, buffer.data() + written, size_t(got - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        written += n;
    }
    return got;
}

} // namespace

int copyLocalFile(const std::string& source, const std::string& destination, bool overwrite,
                  const CopyProgress& progress) {
    // Without waiting for a writer, should the source be a pipe.
    CFd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return errno;
    struct stat data {};
    if (::fstat(in.get(), &data) != 0)
        return errno;
    if (S_ISDIR(data.st_mode))
        return EISDIR;
    // Only files have data to copy; pipes and devices could block or never end.
    if (!S_ISREG(data.st_mode))
        return EINVAL;
    struct stat existing {};
    if (!overwrite && ::lstat(destination.c_str(), &existing) == 0)
        return EEXIST;
    CTemporary temporary;
    CFd out(openTemporary(destination, temporary));
    if (out.get() < 0)
        return errno;
    const int64_t total = int64_t(data.st_size);
    int64_t done = 0;
    if (progress && !progress(done, total))
        return kCopyCancelled;
    bool plain = false;
    std::vector<char> buffer;
    for (;;) {
        ssize_t moved = copyChunk(in.get(), out.get(), size_t(kChunk), plain, buffer);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return errno;
        if (moved == 0)
            break;
        done += moved;
        // A file that grows while it is copied reports its new size.
        if (progress && !progress(done, std::max(total, done)))
            return kCopyCancelled;
    }
    if (done < total && progress && !progress(done, done))
        return kCopyCancelled;
    const struct timespec times[2] = {{0, UTIME_OMIT}, data.st_mtim};
    if (::fchmod(out.get(), data.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
        return errno;
    int result = overwrite ? ::rename(temporary.path.c_str(), destination.c_str())
                           : ::renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, destination.c_str(),
                                         RENAME_NOREPLACE);
    bool linked = false;
    // Without RENAME_NOREPLACE on this file system a hard link does not replace either.
    if (result != 0 && !overwrite && errno == EINVAL) {
        result = ::link(temporary.path.c_str(), destination.c_str());
        linked = result == 0;
    }
    if (result != 0)
        return errno;
    if (!linked)
        temporary.path.clear();
    return 0;
}

} // namespace tessel::win32
