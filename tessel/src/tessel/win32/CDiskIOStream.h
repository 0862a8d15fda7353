#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IStreamMarker.h"
#include "tessel/P.h"

#include <cstdint>
#include <string>

namespace tessel::win32 {

// An unbuffered stream over one open local file; each operation is one system call (or
// a loop of them for a whole count) under the stream's own lock. The share mode is an
// advisory flock: exclusive for eShareExclusive, shared otherwise, so it keeps out other
// streams of this library but not programs that do not lock.
class CDiskIOStream : public CObject,
                      public virtual ISeekableIOStream,
                      public virtual ISeekableInStream,
                      public virtual ISeekableOutStream,
                      public virtual ISeekableStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };

    class CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        int64_t getPosition() override { return m_position; }

    private:
        int64_t m_position;
    };

    // `access` holds eAccessRead, eAccessWrite or both. A URI of another scheme than
    // "file", an empty path or a missing file (eOpenExisting) raise CFileNotFoundError;
    // a share or open mode out of range raises CInvalidArgError.
    CDiskIOStream(const IURI& uri, int32_t shareMode, int32_t openMode, int32_t access, bool deleteOnClose);
    ~CDiskIOStream() override;
    CDiskIOStream(const CDiskIOStream&) = delete;
    CDiskIOStream& operator=(const CDiskIOStream&) = delete;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    // Moves on without looking at the end, as the seeks do.
    void skipExactly(int32_t count) override;
    // Never moves past the end.
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    // Writes the file's data through to the disk.
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    void open(int32_t shareMode, int32_t openMode, int32_t access);
    void checkOpen();
    int64_t moveTo(int64_t offset, int whence);
    [[noreturn]] void throwSystemError(int error);
    void closeHandle();

    int m_fd = -1;
    P<IMutex> m_mutex;
    P<IURI> m_uri;
    std::string m_path;
    bool m_deleteOnClose = false;
    // The file's identity, so that closing removes only the file this stream opened.
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};

} // namespace tessel::win32
