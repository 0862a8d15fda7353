#pragma once

#include "tessel/CObject.h"
#include "tessel/IDataInStream.h"
#include "tessel/P.h"

namespace tessel {

// Reads typed values from any input stream; the plain stream operations pass through.
class CDataInStream : public CObject, public virtual IDataInStream {
public:
    explicit CDataInStream(IInStream* stream);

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

    int32_t readInt32() override;

private:
    P<IInStream> m_stream;
};

} // namespace tessel
