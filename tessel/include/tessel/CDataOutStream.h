#pragma once

#include "tessel/CObject.h"
#include "tessel/IDataOutStream.h"
#include "tessel/P.h"

namespace tessel {

// Writes typed values to any output stream; the plain stream operations pass through.
class CDataOutStream : public CObject, public virtual IDataOutStream {
public:
    explicit CDataOutStream(IOutStream* stream);

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;
    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

    void writeInt32(int32_t value) override;

private:
    P<IOutStream> m_stream;
};

} // namespace tessel
