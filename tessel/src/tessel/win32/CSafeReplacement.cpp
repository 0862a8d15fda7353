#include "tessel/win32/CSafeReplacement.h"

#include "tessel/CURIError.h"
#include "tessel/stringConv.h"
#include "tessel/win32/localPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace tessel::win32 {

namespace {

[[noreturn]] void throwSystemError(int error, const IURI& uri) {
    if (error == ENOENT || error == ENOTDIR)
        throw CFileNotFoundError(uri);
    const char* text = strerrordesc_np(error);
    throw CFileError(fromUTF8(text ? text : "Unknown error"), &uri);
}

} // namespace

CSafeReplacement::CSafeReplacement(const IURI& destination)
    : m_destinationURI(destination.clone()), m_destination(toLocalPath(destination)) {
    if (m_destination.empty()) {
        m_writeURI = m_destinationURI;
        return;
    }
    size_t slash = m_destination.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : m_destination.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? m_destination : m_destination.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        std::string candidate = folder + "." + name + "." + suffix + ".tmp";
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temporary = candidate;
            m_writeURI = toFileURI(m_temporary, false);
            return;
        }
        if (errno != EEXIST)
            throwSystemError(errno, destination);
    }
    throwSystemError(EEXIST, destination);
}

CSafeReplacement::~CSafeReplacement() {
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool CSafeReplacement::commit(bool replace) {
    if (m_temporary.empty())
        return true;
    int result = replace ? ::rename(m_temporary.c_str(), m_destination.c_str())
                         : ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_NOREPLACE);
    if (result != 0) {
        if (errno == EEXIST && !replace)
            return false;
        throwSystemError(errno, *m_destinationURI);
    }
    m_temporary.clear();
    return true;
}

} // namespace tessel::win32
