#pragma once

#include "tessel/CObject.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/ISeekableStream.h"
#include "tessel/win32/CDiskIOStream.h"

namespace tessel::win32 {

// A disk stream that only reads an existing file.
class CDiskInStream : public CObject, public virtual ISeekableInStream, public virtual ISeekableStream {
public:
    CDiskInStream(const IURI& uri, int32_t shareMode);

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
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    P<CDiskIOStream> m_stream;
};

} // namespace tessel::win32
