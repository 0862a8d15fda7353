#include "CStreams.h"

#include "CEmbeddedBrowser.h"
#include "CEngineObjects.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ursa::engine {

bool CReadStreamBase::QueryInterface(int32_t id, void** out) {
    if (out && id == 163) {
        *out = static_cast<IReadStreamBase*>(this);
        AddRef();
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

uint32_t CReadStreamBase::Read(void* buffer, uint32_t count) {
    std::lock_guard lock(m_mutex);
    uint32_t done = 0;
    while (done < count && !m_failed && m_position < m_size) {
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(count - done, m_size - m_position));
        const int64_t got = readAt(m_position, static_cast<char*>(buffer) + done, step);
        if (got <= 0) {
            m_failed = true;
            break;
        }
        done += static_cast<uint32_t>(got);
        m_position += static_cast<uint64_t>(got);
    }
    return done;
}

uint32_t CReadStreamBase::ReadSome(void* buffer, uint32_t count) {
    std::lock_guard lock(m_mutex);
    if (m_failed || m_position >= m_size || count == 0)
        return 0;
    const auto step = static_cast<uint32_t>(std::min<uint64_t>(count, m_size - m_position));
    const int64_t got = readAt(m_position, buffer, step);
    if (got <= 0) {
        m_failed = true;
        return 0;
    }
    m_position += static_cast<uint64_t>(got);
    return static_cast<uint32_t>(got);
}

bool CReadStreamBase::IsEnd() {
    std::lock_guard lock(m_mutex);
    return m_failed || m_position >= m_size;
}

bool CReadStreamBase::HasFailed() {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

uint64_t CReadStreamBase::GetPosition() {
    std::lock_guard lock(m_mutex);
    return m_position;
}

bool CReadStreamBase::ReadExact(void* buffer, uint32_t count) {
    return Read(buffer, count) == count;
}

bool CReadStreamBase::Skip(uint32_t count) {
    std::lock_guard lock(m_mutex);
    if (m_failed || count > m_size - m_position)
        return false;
    m_position += count;
    return true;
}

bool CReadStreamBase::Rewind() {
    std::lock_guard lock(m_mutex);
    m_position = 0;
    m_failed = false;
    return true;
}

CFileReadStream* CFileReadStream::open(const std::string& path, uint64_t offset, int64_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || offset > static_cast<uint64_t>(info.st_size) ||
        (length >= 0 && static_cast<uint64_t>(length) > static_cast<uint64_t>(info.st_size) - offset)) {
        ::close(fd);
        return nullptr;
    }
    const uint64_t size = length >= 0 ? static_cast<uint64_t>(length) : static_cast<uint64_t>(info.st_size) - offset;
    return new CFileReadStream(fd, offset, size);
}

CFileReadStream::~CFileReadStream() {
    ::close(m_fd);
}

int64_t CFileReadStream::readAt(uint64_t position, void* buffer, uint32_t count) {
    for (;;) {
        const ssize_t got = pread(m_fd, buffer, count, static_cast<off_t>(m_offset + position));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            return -1;
    }
}

CRangeReadStream::CRangeReadStream(IReadStream* stream, uint64_t offset, uint64_t length)
    : CReadStreamBase(length), m_stream(stream), m_offset(offset) {
    m_stream->AddRef();
}

CRangeReadStream::~CRangeReadStream() {
    m_stream->Release();
}

int64_t CRangeReadStream::readAt(uint64_t position, void* buffer, uint32_t count) {
    const uint64_t target = m_offset + position;
    if (m_stream->GetPosition() > target && !m_stream->Rewind())
        return -1;
    while (m_stream->GetPosition() < target) {
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(target - m_stream->GetPosition(), 1u << 30));
        if (!m_stream->Skip(step))
            return -1;
    }
    const uint32_t got = m_stream->Read(buffer, count);
    return got == 0 ? -1 : got;
}

IReadStream* openUriReadStream(const std::string& uri) {
    if (auto path = localPathOfFileUri(uri))
        return CFileReadStream::open(*path);
    if (auto parts = parseEmbeddedUri(uri))
        return openEmbeddedFileStream(*parts);
    return nullptr;
}

// The creator of the audio subsystem may deliver other bytes than the source holds; the
// engine reads what the source holds until that conversion is its own.
IReadStream* CDataSource::CreateReadStream(IInterface*, int32_t) {
    return openUriReadStream(m_uri);
}

int64_t CDataSource::GetDataSize(IInterface*) {
    if (auto path = localPathOfFileUri(m_uri)) {
        struct stat info {};
        if (stat(path->c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            return -1;
        return info.st_size;
    }
    if (auto parts = parseEmbeddedUri(m_uri))
        return embeddedEntrySize(*parts);
    return -1;
}

IString* CDataSource::GetLocator() {
    return CEngineString::fromUtf8(m_uri);
}

} // namespace ursa::engine
