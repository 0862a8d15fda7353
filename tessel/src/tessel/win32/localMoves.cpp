#include "tessel/win32/localMoves.h"

#include "tessel/CMersenneTwisterRandomNumberGenerator.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessel::win32 {

namespace {

// Trees deeper than this are refused rather than copied by a recursion without end.
constexpr int kMaxDepth = 1000;

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Room for the added dot and suffix within a name's 255 bytes.
    if (name.size() > 200)
        name.resize(200);
}

std::string hiddenName(const std::string& path, const char* suffix) {
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    char number[16];
    std::snprintf(number, sizeof number, "%08X", getRandomNumberGenerator()->generate());
    return (folder == "/" ? "" : folder) + "/." + name + "." + number + suffix;
}

int copyData(int input, int output) {
    for (;;) {
        const ssize_t copied = ::copy_file_range(input, nullptr, output, nullptr, size_t(1) << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        break;
    }
    // The kernel cannot copy between these two: the offsets are where it stopped.
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t got = ::read(input, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(output, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
    }
}

int copyFile(const std::string& source, const std::string& target, const struct stat& data, bool& created) {
    const int input = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (input < 0)
        return errno;
    const int output = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0) {
        const int error = errno;
        ::close(input);
        return error;
    }
    created = true;
    int error = copyData(input, output);
    if (error == 0 && ::fchmod(output, data.st_mode & 07777) != 0)
        error = errno;
    const struct timespec times[2] = {data.st_atim, data.st_mtim};
    if (error == 0 && ::futimens(output, times) != 0)
        error = errno;
    if (::close(output) != 0 && error == 0)
        error = errno;
    ::close(input);
    return error;
}

int copyEntry(const std::string& source, const std::string& target, bool& created, int depth);

int copyFolder(const std::string& source, const std::string& target, const struct stat& data, bool& created,
               int depth) {
    if (depth > kMaxDepth)
        return ELOOP;
    if (::mkdir(target.c_str(), 0700) != 0)
        return errno;
    created = true;
    // Never through a link that took the folder's place since it was looked at.
    const int sourceFd = ::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sourceFd < 0)
        return errno;
    DIR* folder = ::fdopendir(sourceFd);
    if (!folder) {
        const int failure = errno;
        ::close(sourceFd);
        return failure;
    }
    int error = 0;
    while (struct dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool childCreated = false;
        error = copyEntry(source + "/" + name, target + "/" + name, childCreated, depth + 1);
        if (error != 0)
            break;
    }
    ::closedir(folder);
    // The mode last: a read-only folder could take no entries.
    if (error == 0 && ::chmod(target.c_str(), data.st_mode & 07777) != 0)
        error = errno;
    const struct timespec times[2] = {data.st_atim, data.st_mtim};
    if (error == 0 && ::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0)
        error = errno;
    return error;
}

int copyEntry(const std::string& source, const std::string& target, bool& created, int depth) {
    struct stat data {};
    if (::lstat(source.c_str(), &data) != 0)
        return errno;
    const struct timespec times[2] = {data.st_atim, data.st_mtim};
    if (S_ISREG(data.st_mode))
        return copyFile(source, target, data, created);
    if (S_ISDIR(data.st_mode))
        return copyFolder(source, target, data, created, depth);
    if (S_ISLNK(data.st_mode)) {
        std::vector<char> link(size_t(data.st_size) + 2);
        const ssize_t length = ::readlink(source.c_str(), link.data(), link.size() - 1);
        if (length < 0)
            return errno;
        link[size_t(length)] = '\0';
        if (::symlink(link.data(), target.c_str()) != 0)
            return errno;
        created = true;
        ::utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }
    if (S_ISFIFO(data.st_mode)) {
        if (::mkfifo(target.c_str(), data.st_mode & 07777) != 0)
            return errno;
        created = true;
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
        return 0;
    }
    // Sockets and device nodes cannot be carried over.
    return EOPNOTSUPP;
}

} // namespace

int renameLocal(const std::string& source, const std::string& target, bool replace) {
    if (replace)
        return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a link cannot replace anything either.
    struct stat data {};
    if (::lstat(source.c_str(), &data) != 0)
        return errno;
    if (!S_ISDIR(data.st_mode)) {
        if (::link(source.c_str(), target.c_str()) == 0) {
            if (::unlink(source.c_str()) == 0)
                return 0;
            const int error = errno;
            ::unlink(target.c_str());
            return error;
        }
        if (errno == EEXIST || errno == EXDEV)
            return errno;
    }
    if (::lstat(target.c_str(), &data) == 0)
        return EEXIST;
    return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int moveAcrossFileSystems(const std::string& source, const std::string& target, bool replace) {
    struct stat data {};
    if (::lstat(source.c_str(), &data) != 0)
        return errno;
    // Refused before a long copy; the final rename checks again.
    if (!replace && ::lstat(target.c_str(), &data) == 0)
        return EEXIST;
    std::string temporary;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = hiddenName(target, ".part");
        bool created = false;
        error = copyEntry(source, temporary, created, 0);
        if (error != 0 && created) {
            removeLocalTree(temporary);
            if (error == EEXIST)
                error = EIO;
        }
    }
    if (error != 0)
        return error;
    error = renameLocal(temporary, target, replace);
    if (error != 0) {
        removeLocalTree(temporary);
        return error;
    }
    return removeLocalTree(source);
}

std::string setAside(const std::string& path, int& error) {
    error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string aside = hiddenName(path, ".old");
        error = renameLocal(path, aside, false);
        if (error == 0)
            return aside;
    }
    return std::string();
}

namespace {

// Removes the entry `name` of the open folder `parent`. A folder is entered only through
// descriptors opened without following links, so an entry swapped for a link while the
// tree is removed costs the link and never what it points to.
int removeTreeAt(int parent, const std::string& name) {
    struct stat data {};
    if (::fstatat(parent, name.c_str(), &data, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(data.st_mode))
        return ::unlinkat(parent, name.c_str(), 0) == 0 ? 0 : errno;
    const int handle = ::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return errno == ELOOP || errno == ENOTDIR ? (::unlinkat(parent, name.c_str(), 0) == 0 ? 0 : errno) : errno;
    // A folder without write permission could not lose its entries. The mode is changed
    // through the handle, which names this very folder.
    if ((data.st_mode & S_IRWXU) != S_IRWXU) {
        const std::string self = "/proc/self/fd/" + std::to_string(handle);
        ::chmod(self.c_str(), (data.st_mode | S_IRWXU) & 07777);
    }
    const int readable = ::openat(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = readable < 0 ? errno : 0;
    ::close(handle);
    DIR* folder = readable < 0 ? nullptr : ::fdopendir(readable);
    if (readable >= 0 && !folder) {
        error = errno;
        ::close(readable);
    }
    if (folder) {
        while (struct dirent* entry = ::readdir(folder)) {
            const std::string child = entry->d_name;
            if (child == "." || child == "..")
                continue;
            const int childError = removeTreeAt(::dirfd(folder), child);
            if (error == 0)
                error = childError;
        }
        ::closedir(folder);
    }
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

int removeLocalTree(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return EINVAL;
    const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno;
    const int error = removeTreeAt(parent, name);
    ::close(parent);
    return error;
}

} // namespace tessel::win32
