#include "tessel/win32/CDiskIOStream.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/IThreadManager.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/streamChecks.h"
#include "tessel/stringConv.h"
#include "tessel/win32/win32Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

// A writer that finds the file locked tries again this often, 250 ms apart.
constexpr int kLockRetries = 12;
constexpr int32_t kLockRetryDelayMs = 250;

bool isLocalFileURI(const IURI& uri) {
    if (uri.hasScheme() && !uri.isScheme(u"file"))
        return false;
    if (uri.hasHost() && !uri.getHost()->isEmpty() && !uri.getHost()->equalsNoCase("localhost"))
        return false;
    String path = uri.getPath();
    return !path->isEmpty() && path->find(char32_t(0)) == IString::NOT_FOUND;
}

} // namespace

CDiskIOStream::CDiskIOStream(const IURI& uri, int32_t shareMode, int32_t openMode, int32_t access, bool deleteOnClose)
    : m_mutex(createMutex()), m_uri(uri.clone()) {
    if (!isLocalFileURI(uri))
        throw CFileNotFoundError(uri);
    if (shareMode < eShareExclusive || shareMode > eShareReadWrite)
        throw CInvalidArgError();
    if (openMode < eOpenExisting || openMode > eOpenAlways)
        throw CInvalidArgError();
    if (access < eAccessRead || access > (eAccessRead | eAccessWrite))
        throw CInvalidArgError();
    String path = toUTF8(uri.getPath());
    m_path.assign(reinterpret_cast<const char*>(path->getData()), size_t(path->getByteLength()));
    open(shareMode, openMode, access);
    // Set only now: a failed opening must not remove a file that others hold.
    m_deleteOnClose = deleteOnClose;
}

CDiskIOStream::~CDiskIOStream() {
    closeHandle();
}

void CDiskIOStream::open(int32_t shareMode, int32_t openMode, int32_t access) {
    int flags = O_CLOEXEC;
    if (access == (eAccessRead | eAccessWrite))
        flags |= O_RDWR;
    else if (access == eAccessWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (openMode != eOpenExisting)
        flags |= O_CREAT;
    // Truncation waits for the lock, so a file that another stream holds keeps its bytes.
    m_fd = ::open(m_path.c_str(), flags, 0666);
    if (m_fd < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw CFileNotFoundError(*m_uri);
        if (error == EACCES || error == EPERM)
            throw CFileAccessDeniedError(*m_uri);
        throwSystemError(error);
    }
    struct stat status {};
    if (fstat(m_fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        closeHandle();
        throwSystemError(error);
    }
    m_device = uint64_t(status.st_dev);
    m_inode = uint64_t(status.st_ino);

    int retries = (shareMode != eShareReadWrite && (access & eAccessWrite)) ? kLockRetries : 0;
    int operation = (shareMode == eShareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(m_fd, operation) != 0) {
        int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || retries-- == 0) {
            closeHandle();
            // Someone else holds the file: the sharing violation of the callers' world.
            throwSystemError(error == EWOULDBLOCK ? EBUSY : error);
        }
        P<IThreadManager> threads = getThreadManager();
        threads->sleep(kLockRetryDelayMs);
    }
    // Devices such as /dev/null have nothing to cut, nor has an empty file: cutting one
    // makes ext4 flush it when it is closed. The size is looked at again under the lock.
    if (openMode == eCreateAlways && S_ISREG(status.st_mode)) {
        if (fstat(m_fd, &status) != 0 || (status.st_size > 0 && ftruncate(m_fd, 0) != 0)) {
            int error = errno;
            closeHandle();
            throwSystemError(error);
        }
    }
}

void CDiskIOStream::closeHandle() {
    if (m_fd < 0)
        return;
    if (m_deleteOnClose) {
        // Only the name that still leads to this very file goes.
        struct stat status {};
        if (lstat(m_path.c_str(), &status) == 0 && uint64_t(status.st_dev) == m_device &&
            uint64_t(status.st_ino) == m_inode)
            unlink(m_path.c_str());
    }
    ::close(m_fd);
    m_fd = -1;
}

void CDiskIOStream::throwSystemError(int error) {
    throwWin32Error(error, String(), m_uri.get());
}

void CDiskIOStream::checkOpen() {
    if (m_fd < 0)
        throw CStreamClosedError();
}

int64_t CDiskIOStream::moveTo(int64_t offset, int whence) {
    off_t result = lseek(m_fd, off_t(offset), whence);
    if (result < 0) {
        int error = errno;
        if (error == EINVAL)
            throw CInvalidArgError(String(u"position"), String(u"CDiskIOStream::seek"), this);
        throwSystemError(error);
    }
    return int64_t(result);
}

int64_t CDiskIOStream::getPosition() {
    CMutexLock lock(m_mutex);
    checkOpen();
    return moveTo(0, SEEK_CUR);
}

int64_t CDiskIOStream::getSize() {
    CMutexLock lock(m_mutex);
    checkOpen();
    struct stat status {};
    if (fstat(m_fd, &status) != 0)
        throwSystemError(errno);
    return int64_t(status.st_size);
}

bool CDiskIOStream::isClosed() {
    CMutexLock lock(m_mutex);
    return m_fd < 0;
}

void CDiskIOStream::close() {
    CMutexLock lock(m_mutex);
    closeHandle();
}

P<IURI> CDiskIOStream::getURI() {
    return m_uri;
}

void CDiskIOStream::readExactly(void* buffer, int32_t count) {
    if (read(buffer, count) != count)
        throw CEndOfStreamError(m_uri);
}

int32_t CDiskIOStream::read(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamBuffer(buffer, count, u"CDiskIOStream::read", this);
    // A regular file delivers everything up to its end; the loop only covers calls that
    // the kernel cuts short.
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, static_cast<uint8_t*>(buffer) + done, size_t(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno);
        }
        if (n == 0)
            break;
        done += int32_t(n);
    }
    return done;
}

int32_t CDiskIOStream::readSome(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamBuffer(buffer, count, u"CDiskIOStream::readSome", this);
    for (;;) {
        ssize_t n = ::read(m_fd, buffer, size_t(count));
        if (n >= 0)
            return int32_t(n);
        if (errno != EINTR)
            throwSystemError(errno);
    }
}

void CDiskIOStream::skipExactly(int32_t count) {
    checkStreamCount(count, u"CDiskIOStream::skipExactly", this);
    seekRelative(count);
}

int32_t CDiskIOStream::skip(int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamCount(count, u"CDiskIOStream::skip", this);
    int64_t size = getSize();
    int64_t position = getPosition();
    int64_t left = std::max<int64_t>(size - position, 0);
    int32_t n = int32_t(std::min<int64_t>(count, left));
    seekRelative(n);
    return n;
}

int32_t CDiskIOStream::skipSome(int32_t count) {
    return skip(count);
}

bool CDiskIOStream::isEnd() {
    int64_t position = getPosition();
    return position >= getSize();
}

void CDiskIOStream::write(const void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamBuffer(buffer, count, u"CDiskIOStream::write", this);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, static_cast<const uint8_t*>(buffer) + done, size_t(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno);
        }
        done += int32_t(n);
    }
}

int32_t CDiskIOStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CDiskIOStream::flush() {
    CMutexLock lock(m_mutex);
    checkOpen();
    if (fsync(m_fd) != 0)
        throwSystemError(errno);
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    return make<CMarker>(getPosition());
}

void CDiskIOStream::resetToMarker(IStreamMarker* marker) {
    if (!marker)
        throw CInvalidArgError(u"no marker", u"CDiskIOStream::resetToMarker", this);
    IMarker* own = checkedCast<IMarker>(marker);
    seek(own->getPosition());
}

void CDiskIOStream::seek(int64_t position) {
    CMutexLock lock(m_mutex);
    checkOpen();
    moveTo(position, SEEK_SET);
}

void CDiskIOStream::seekFromEnd(int64_t offset) {
    CMutexLock lock(m_mutex);
    checkOpen();
    moveTo(offset, SEEK_END);
}

void CDiskIOStream::seekRelative(int64_t offset) {
    CMutexLock lock(m_mutex);
    checkOpen();
    moveTo(offset, SEEK_CUR);
}

} // namespace tessel::win32
