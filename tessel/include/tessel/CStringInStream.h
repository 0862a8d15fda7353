#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/P.h"

namespace tessel {

// An input stream over a copy of a zero-terminated text, the terminator left out: a wide
// text gives its UTF-16 code units (two bytes each, little-endian), a narrow text its bytes.
class CStringInStream : public CObject, public virtual IInStream {
public:
    explicit CStringInStream(const char16_t* text);
    explicit CStringInStream(const char* text);
    ~CStringInStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    // None: the text stands for no resource.
    P<IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

private:
    P<CMemoryIOStream> m_stream;
};

} // namespace tessel
