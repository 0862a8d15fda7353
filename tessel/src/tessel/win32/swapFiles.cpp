#include "tessel/win32/swapFiles.h"

#include "tessel/CFileError.h"
#include "tessel/stringConv.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessel::win32 {

namespace {

[[noreturn]] void throwFileError(const std::string& what, const std::string& path, int error) {
    char buffer[256];
    const char* reason = strerror_r(error, buffer, sizeof buffer);
    const std::string text = what + " '" + path + "': " + reason;
    throw CFileError(fromUTF8(text.c_str(), int32_t(text.size())));
}

// Only absolute values count, as the XDG rules say.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

// Makes the folder, and its missing parents, each readable only by the user.
void makeFolders(const std::string& path, int depth = 0) {
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return;
    const int error = errno;
    const size_t slash = path.rfind('/');
    if (error != ENOENT || slash == 0 || slash == std::string::npos || depth > 64)
        throwFileError("Cannot create the swap folder", path, error);
    makeFolders(path.substr(0, slash), depth + 1);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throwFileError("Cannot create the swap folder", path, errno);
}

// Writes or reads the whole range, resuming after interruptions and short transfers.
template <class Transfer> int64_t transferAll(int fd, int64_t size, Transfer transfer) {
    int64_t done = 0;
    while (done < size) {
        const size_t chunk = size_t(std::min<int64_t>(size - done, int64_t(1) << 30));
        const ssize_t n = transfer(fd, done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

std::string getSwapFolder() {
    std::string folder;
    if (const char* runtime = absoluteEnv("XDG_RUNTIME_DIR")) {
        folder = runtime;
    } else if (const char* cache = absoluteEnv("XDG_CACHE_HOME")) {
        folder = cache;
    } else if (const char* home = absoluteEnv("HOME")) {
        folder = std::string(home) + "/.cache";
    } else {
        throw CFileError(u"No folder for swap files: neither XDG_RUNTIME_DIR, XDG_CACHE_HOME nor HOME is set");
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/velmora";
    makeFolders(folder);

    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        throwFileError("Cannot read the swap folder", folder, errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        throwFileError("The swap folder is no folder of this user", folder, EPERM);
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
        throwFileError("Cannot make the swap folder private", folder, errno);
    return folder;
}

std::string createSwapFile() {
    const std::string pattern = getSwapFolder() + "/vlmswap_XXXXXX.swp";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    // mkostemps opens with O_CREAT|O_EXCL and mode 0600, so no existing file or link is used.
    const int fd = mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        throwFileError("Cannot create a swap file in", pattern, errno);
    close(fd);
    return std::string(path.data());
}

void writeSwapFile(const std::string& path, const uint8_t* data, int64_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throwFileError("Cannot open the swap file", path, errno);
    const int64_t written = transferAll(fd, size, [data](int file, int64_t at, size_t chunk) {
        return pwrite(file, data + at, chunk, off_t(at));
    });
    const int error = errno;
    if (written != size) {
        close(fd);
        throwFileError("Cannot write the swap file", path, written < 0 ? error : ENOSPC);
    }
    if (close(fd) != 0)
        throwFileError("Cannot write the swap file", path, errno);
}

void readSwapFile(const std::string& path, uint8_t* data, int64_t size) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throwFileError("Cannot open the swap file", path, errno);
    const int64_t got = transferAll(fd, size, [data](int file, int64_t at, size_t chunk) {
        return pread(file, data + at, chunk, off_t(at));
    });
    const int error = errno;
    close(fd);
    if (got < 0)
        throwFileError("Cannot read the swap file", path, error);
    if (got != size)
        throwFileError("The swap file is shorter than its block", path, EIO);
}

void removeSwapFile(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        throwFileError("Cannot remove the swap file", path, errno);
}

} // namespace tessel::win32
