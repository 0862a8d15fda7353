#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IPeekableInStream.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// An input stream over another one that can show bytes ahead without consuming them.
// Peeked bytes are kept in a look-ahead buffer until reads have consumed them. Errors of
// the wrapped stream pass through; bytes a failing call already took from the buffer stay
// consumed. Used by one thread at a time.
class CPeekableInStream : public CObject, public virtual IInStream, public virtual IPeekableInStream {
public:
    explicit CPeekableInStream(IInStream* base);
    ~CPeekableInStream() override;

    int32_t peek(void* buffer, int32_t count) override;
    int64_t getPeekPosition() override;
    int64_t find(const IMemoryBlock* pattern, int32_t maxLength, ISignal* cancel) override;
    void resetPeek() override;
    void discardPeekBuffer() override;

    // The read position.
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

private:
    void beginPeek(int32_t sizeHint);
    void rewind();
    bool hasUnread();
    // Reads from the look-ahead and then from the base with its `read` or `readSome`.
    int32_t readFrom(void* buffer, int32_t count, bool some, const char16_t* method);
    int32_t skipFrom(int32_t count, bool some, const char16_t* method);
    void releaseBufferWhenConsumed();

    P<IInStream> m_base;
    P<CMemoryIOStream> m_buffer;
    P<CMemoryManager> m_memoryManager;
    // While a peek is in progress: where in the buffer reading resumes; -1 otherwise.
    int64_t m_savedReadPosition = -1;
};

} // namespace tessel
