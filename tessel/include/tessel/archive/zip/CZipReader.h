#pragma once

#include <string>
#include <unordered_map>

#include "tessel/CArray.h"
#include "tessel/CMimeType.h"
#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/P.h"
#include "tessel/archive/IArchiveReader.h"
#include "tessel/archive/zip/CZipFileObject.h"

#include <cstdint>
#include <memory>

namespace tessel::archive::zip {

class CZipInStream;

// Reads a ZIP archive's central directory through minizip. All entry streams of one
// reader share its one minizip handle, so only one of them can be open at a time.
class CZipReader : public CObject, public virtual IArchiveReader {
public:
    CZipReader();
    ~CZipReader() override;
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    bool hasMoreElements() override;
    int32_t getCount() override;
    P<IBase> next() override;
    void reset() override;
    P<IBase> nextMutable() override;

    void load(IInStream* stream) override;
    void loadURI(const IURI& uri) override;
    CMimeType getMimeType() override;
    P<IURI> getURI() override;
    P<IArchiveFileSystem> getFileSystem() override;
    P<IArchiveInStream> createEntryStream(const IURI& uri) override;

    // The entries in the order of the archive's directory.
    int32_t getEntryCount();
    P<CZipFileObject> getEntry(int32_t index);
    // The first entry whose URI has the path, or none.
    P<CZipFileObject> findEntry(const String& path);

private:
    // minizip's file functions over this object's stream.
    struct SMinizip;
    friend class CZipInStream;
    void closeArchive();
    // The entry stream that holds the minizip handle's current file, or none.
    bool isEntryOpen() const { return m_openEntry != nullptr; }

    P<IInStream> m_stream;
    CMimeType m_mimeType;
    P<CArray> m_entries;
    int32_t m_index = -1;
    int64_t m_reportedCount = 0;
    void* m_unzip = nullptr;
    std::unique_ptr<SMinizip> m_minizip;
    CZipInStream* m_openEntry = nullptr;
    // Each path's first entry, as UTF-16 units.
    std::unordered_map<std::u16string, int32_t> m_pathIndex;
};

} // namespace tessel::archive::zip
