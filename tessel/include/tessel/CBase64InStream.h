#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IMemoryManager.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

// Reads Base64 text from a source and delivers its bytes. The first read decodes the
// whole rest of the source. The text ends at a zero byte, at "=" or at the source's
// end; white space is skipped, any other character outside the alphabet raises
// CParseError.
class CBase64InStream : public CObject, public virtual IInStream {
public:
    // Without a manager the stream makes one of its own.
    explicit CBase64InStream(IInStream* source, IMemoryManager* manager = nullptr);
    ~CBase64InStream() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    // The bytes delivered so far.
    int64_t getPosition() override;
    // Unknown: always -1.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    int32_t transfer(void* buffer, int32_t count, const char16_t* method);
    void decodeRest(int32_t sizeHint);

    P<IInStream> m_source;
    P<IMemoryManager> m_manager;
    P<CMemoryIOStream> m_decoded;
    int64_t m_delivered = 0;
};

} // namespace tessel
