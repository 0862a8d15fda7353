#include "tessel/replaceFile.h"

#include "tessel/CURIError.h"
#include "tessel/IStreamManager.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

namespace {

[[noreturn]] void throwSystemError(int error, const IURI& uri) {
    if (error == EACCES || error == EPERM)
        throw CFileAccessDeniedError(uri);
    win32::throwWin32Error(error, String(), &uri);
}

// Removes the temporary file unless it was put in place.
class CTemporaryFile {
public:
    explicit CTemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~CTemporaryFile() {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;
    const std::string& path() const { return m_path; }
    void keep() { m_path.clear(); }

private:
    std::string m_path;
};

std::string resolveLink(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void replaceFile(const IURI& uri, const std::function<void(IOutStream&)>& write) {
    P<IStreamManager> streams = getStreamManager();
    std::string path = win32::toLocalPath(uri);
    if (path.empty()) {
        P<IOutStream> output = streams->createOutStream(uri, eShareExclusive, eCreateAlways, false);
        write(*output);
        output->flush();
        output->close();
        return;
    }
    std::string target = resolveLink(path);
    size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat old {};
    bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        throwSystemError(EISDIR, uri);
    // The rename would get past a file that may not be written to; writing in place would not.
    if (existed && ::access(target.c_str(), W_OK) != 0)
        throwSystemError(errno, uri);

    std::string pattern = folder + "/." + name + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno, uri);
    CTemporaryFile temporary(pattern);
    // mkostemp made it 0600; a replaced file keeps the access it had.
    if (existed)
        (void)::fchmod(fd, old.st_mode & 07777);
    ::close(fd);

    {
        P<IOutStream> output = streams->createOutStream(*win32::toFileURI(temporary.path(), false), eShareExclusive,
                                                        eCreateAlways, false);
        write(*output);
        // Flushing a disk stream syncs it, so the bytes are on the disk before the rename.
        output->flush();
        output->close();
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        throwSystemError(errno, uri);
    temporary.keep();
    syncFolder(folder);
}

} // namespace tessel
