#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CObject.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Collects the bytes written to it and, on flush, writes them to the target as Base64
// text without padding, ended by one zero byte.
class CBase64OutStream : public CObject, public virtual IOutStream {
public:
    // Without a manager the stream makes one of its own.
    explicit CBase64OutStream(IOutStream* target, IMemoryManager* manager = nullptr);
    // Writes the bytes that came after the last flush (all of them when there was none).
    ~CBase64OutStream() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    // Writes the text of everything written since construction, then flushes the target.
    void flush() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    void writeText(int32_t from);

    P<IOutStream> m_target;
    P<IMemoryManager> m_manager;
    P<CMemoryIOStream> m_buffer;
    // Buffer size at the last flush, -1 before the first.
    int64_t m_flushedSize = -1;
};

} // namespace tessel
