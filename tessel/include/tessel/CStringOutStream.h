#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// Collects the bytes written to it in memory, to hand them out as text. Closing only
// marks it closed: writing still works afterwards.
class CStringOutStream : public virtual IOutStream, public CObject {
public:
    // 0 gives 65535 bytes of initial room; the stream grows beyond it as needed.
    explicit CStringOutStream(int32_t capacity = 0);
    ~CStringOutStream() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

    int64_t getPosition() override;
    // The bytes written.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    // None.
    P<IURI> getURI() override;

    // The bytes as code-page text.
    String getString();
    // The bytes decoded as UTF-8 into a wide string.
    String getStringFromUTF8();

private:
    P<CMemoryIOStream> m_inner;
    bool m_closed = false;
    int32_t m_written = 0;
};

} // namespace tessel
