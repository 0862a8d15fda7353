#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IMutex.h"
#include "tessel/ISeekableIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/IStreamMarker.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// A seekable read-write stream over a memory block, usable from several threads. The
// block's size is the stream's size. Its content is at most INT32_MAX bytes: a write
// that would pass that raises CStreamError.
class CMemoryIOStream : public CObject,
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

    // Without a block the stream starts empty on a block of its own; with one it shares
    // it, so writes show through to every holder. The URI is copied.
    explicit CMemoryIOStream(IMemoryBlock* block = nullptr, const IURI* uri = nullptr);
    ~CMemoryIOStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    // The block itself, not a copy.
    P<IMemoryBlock> getMemoryBlock();
    // Back to empty at position 0, keeping the block's buffer; works when closed.
    void clear();

private:
    void checkOpen();

    P<IMutex> m_mutex;
    P<IMemoryBlock> m_block;
    P<IURI> m_uri;
    int64_t m_position = 0;
    bool m_closed = false;
};

} // namespace tessel
