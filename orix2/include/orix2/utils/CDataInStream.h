#pragma once

#include "orix2/orix2.h"
#include "tessel/CObject.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IStreamMarker.h"

namespace orix2::utils {

// The data of a disc entry as a stream that seeks from the start.
class CDataInStream : public tessel::CObject, public virtual tessel::ISeekableInStream {
public:
    // Adds a library reference to the stream handle, then prepares and opens the stream:
    // CORIXException "Failed to prepare stream" or "Failed to open stream".
    CDataInStream(ORIX_HANDLE handle, const tessel::IURI* uri);
    // Closes and releases the stream.
    ~CDataInStream() override;
    CDataInStream(const CDataInStream&) = delete;
    CDataInStream& operator=(const CDataInStream&) = delete;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    tessel::P<tessel::IURI> getURI() override;

    // The bytes read, or -1 when the library fails.
    int32_t read(void* buffer, int32_t count) override;
    void readExactly(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

    tessel::P<tessel::IStreamMarker> createMarker() override;
    void resetToMarker(tessel::IStreamMarker* marker) override;
    // CORIXException "Failed to seek position in stream" when the library refuses.
    void seek(int64_t position) override;
    // Not implemented: the library seeks from the start only.
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    ORIX_HANDLE m_handle;
    tessel::P<tessel::IURI> m_uri;
};

} // namespace orix2::utils
