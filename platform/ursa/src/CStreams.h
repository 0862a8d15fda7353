#pragma once

// Read streams and data sources of the engine.

#include "ursa/CInterface_Impl.h"
#include "ursa/INode.h"
#include "ursa/IReadStream.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace ursa::engine {

// Shared by every read stream of the engine: answers 0, 12 and 163.
class CReadStreamBase : public CThreadSafeInterface_Impl<IReadStream, 12> {
public:
    bool QueryInterface(int32_t id, void** out) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t ReadSome(void* buffer, uint32_t count) override;
    bool IsEnd() override;
    bool HasFailed() override;
    uint64_t GetPosition() override;
    bool Reserved9() override { return false; }
    bool ReadExact(void* buffer, uint32_t count) override;
    bool Skip(uint32_t count) override;
    uint64_t GetSize() override { return m_size; }
    bool Rewind() override;
    bool Reserved14() override { return false; }

protected:
    explicit CReadStreamBase(uint64_t size) : m_size(size) {}
    // Reads up to `count` bytes at `position` (below the size); -1 on a failure.
    virtual int64_t readAt(uint64_t position, void* buffer, uint32_t count) = 0;

private:
    std::mutex m_mutex;
    uint64_t m_size;
    uint64_t m_position = 0;
    bool m_failed = false;
};

// A read stream over a byte range of a local file.
class CFileReadStream final : public CReadStreamBase {
public:
    // Null when the file cannot be opened or the range lies outside it; a length of -1
    // runs to the end.
    static CFileReadStream* open(const std::string& path, uint64_t offset = 0, int64_t length = -1);
    ~CFileReadStream() override;

protected:
    int64_t readAt(uint64_t position, void* buffer, uint32_t count) override;

private:
    CFileReadStream(int fd, uint64_t offset, uint64_t size) : CReadStreamBase(size), m_fd(fd), m_offset(offset) {}

    int m_fd;
    uint64_t m_offset;
};

// A range of another read stream, reached by skipping.
class CRangeReadStream final : public CReadStreamBase {
public:
    CRangeReadStream(IReadStream* stream, uint64_t offset, uint64_t length);
    ~CRangeReadStream() override;

protected:
    int64_t readAt(uint64_t position, void* buffer, uint32_t count) override;

private:
    IReadStream* m_stream;
    uint64_t m_offset;
};

// A data source named by a URI: a local file ("file:") or a file inside an image
// ("embobj:").
class CDataSource final : public CThreadSafeInterface_Impl<IReadStreamLocator, 31> {
public:
    explicit CDataSource(std::string uri) : m_uri(std::move(uri)) {}

    IReadStream* CreateReadStream(IInterface* creator, int32_t argument) override;
    int64_t GetDataSize(IInterface* creator) override;
    IString* GetLocator() override;

private:
    std::string m_uri;
};

// A new read stream of the data a URI names, or null.
IReadStream* openUriReadStream(const std::string& uri);

} // namespace ursa::engine
