#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/archive/IArchiveFileObject.h"
#include "tessel/archive/IArchiveInStream.h"
#include "tessel/archive/zip/CZipFileObject.h"

#include <cstdint>

namespace tessel::archive::zip {

class CZipReader;

// The data of one entry, inflated as it is read. The read that reaches the end checks
// the CRC; a mismatch there or at `close` raises CArchiveException.
class CZipInStream : public CObject, public virtual IArchiveInStream {
public:
    // Opens the entry on the reader's minizip handle; the reader stays alive with it.
    CZipInStream(CZipFileObject* entry, CZipReader* reader);
    ~CZipInStream() override;
    CZipInStream(const CZipInStream&) = delete;
    CZipInStream& operator=(const CZipInStream&) = delete;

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

    int64_t getCompressedSize() override;

private:
    // Reads until the count or the end of the entry; none as buffer skips.
    int32_t transfer(void* buffer, int32_t count);
    // Closes the entry in minizip, which checks the CRC once all data was read.
    void finishEntry();

    P<CZipFileObject> m_entry;
    P<CZipReader> m_reader;
    bool m_open = false;
    bool m_entryOpen = false;
    // A CRC mismatch or damaged data was found; close reports it again.
    bool m_damaged = false;
    int64_t m_position = 0;
    void* m_unzip;
};

} // namespace tessel::archive::zip
