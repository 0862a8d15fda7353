#include "tessel/win32/CFileTimes.h"

#include "tessel/win32/fileTimes.h"
#include "tessel/win32/localPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

int64_t millisOf(const struct statx_timestamp& time) {
    return fileTimeToMillis(unixTimeToFileTime(time.tv_sec, time.tv_nsec));
}

} // namespace

CFileTimes::CFileTimes(const tessel::IURI& uri) : tessel::CFileTimes(0, 0, 0, false) {
    std::string path = toLocalPath(uri);
    if (path.empty())
        return;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct statx data {};
    // A reader shares the file: one who holds it exclusively keeps it closed to us, and a
    // folder is not a file to open.
    bool readable = ::flock(fd, LOCK_SH | LOCK_NB) == 0 &&
                    ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &data) == 0 &&
                    !S_ISDIR(data.stx_mode);
    ::close(fd);
    if (readable)
        setTimes((data.stx_mask & STATX_BTIME) ? millisOf(data.stx_btime) : 0, millisOf(data.stx_atime),
                 millisOf(data.stx_mtime));
}

} // namespace tessel::win32
