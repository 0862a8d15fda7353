#pragma once

#include "tessel/CObject.h"
#include "tessel/ISeekableOutStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/win32/CDiskIOStream.h"

namespace tessel::win32 {

// A disk stream that only writes.
class CDiskOutStream : public CObject, public virtual ISeekableOutStream, public virtual ISeekableStream {
public:
    CDiskOutStream(const IURI& uri, int32_t shareMode, int32_t openMode, bool deleteOnClose);

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;
    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    P<CDiskIOStream> m_stream;
};

} // namespace tessel::win32
