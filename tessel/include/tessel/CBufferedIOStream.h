#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"

#include <cstdint>
#include <deque>

namespace tessel {

// A first-in, first-out byte queue: bytes written (or blocks appended) at one end are read
// in the same order at the other. Each write takes one pooled block, dropped as soon as it
// has been read. Reads never wait: they return what is buffered, possibly nothing.
//
// No lock: one thread at a time; a producer and a consumer on different threads guard
// every call themselves. `close` only marks the end of the data: buffered bytes stay
// readable, later writes are still queued, and `isEnd` is true once the stream is closed
// and nothing is left.
class CBufferedIOStream : public virtual IInStream, public virtual IOutStream, public CObject {
public:
    // Without a memory manager the stream makes its own, with 30 size classes.
    explicit CBufferedIOStream(IMemoryManager* memoryManager = nullptr);
    ~CBufferedIOStream() override;
    CBufferedIOStream(const CBufferedIOStream&) = delete;
    CBufferedIOStream& operator=(const CBufferedIOStream&) = delete;

    // Always 0.
    int64_t getPosition() override;
    // The bytes buffered.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    // None.
    P<IURI> getURI() override;

    // Exactly `count` buffered bytes; with fewer buffered, CEndOfStreamError and nothing taken.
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

    // Queues the block itself, not a copy: the caller must not change it afterwards. An empty
    // block is ignored.
    virtual void appendBlock(IMemoryBlock* block);
    // Drops everything buffered; open or closed stays as it was.
    virtual void clear();

private:
    // Takes `count` bytes from the front, copying them when `buffer` is given.
    void take(uint8_t* buffer, int32_t count, const char16_t* method);

    bool m_open = true;
    // 64 bits: a reader may fall far behind.
    int64_t m_buffered = 0;
    int32_t m_readOffset = 0;
    std::deque<P<IMemoryBlock>> m_queue;
    P<IMemoryManager> m_memoryManager;
};

} // namespace tessel
