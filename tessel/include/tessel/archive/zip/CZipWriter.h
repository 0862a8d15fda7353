#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CMimeType.h"
#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/P.h"
#include "tessel/archive/IArchiveFileObject.h"
#include "tessel/archive/IArchiveWriter.h"

#include <memory>
#include <utility>
#include <vector>

namespace tessel::archive::zip {

// Builds a ZIP archive in memory through minizip and writes it out in one piece. Entries
// come out in the order they were first added; each carries its file object's time as
// local DOS time, and names with characters above 127 are marked as UTF-8.
class CZipWriter : public CObject, public virtual IArchiveWriter {
public:
    CZipWriter();
    ~CZipWriter() override;
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // CArchiveException when minizip or a content stream fails; nothing is written then.
    void writeTo(IOutStream* output) override;
    void writeToURI(const IURI& uri) override;
    CMimeType getMimeType() override;
    void addEntry(IArchiveFileObject* entry, IInStream* content) override;
    void addEntryFromURI(IArchiveFileObject* entry, const IURI& uri) override;
    void addEmptyEntry(IArchiveFileObject* entry) override;

private:
    // minizip's file functions over this object's stream.
    struct SMinizip;
    void writeEntry(IArchiveFileObject* entry, IInStream* content);

    CMimeType m_mimeType;
    void* m_zip = nullptr;
    std::unique_ptr<SMinizip> m_minizip;
    P<CMemoryIOStream> m_output;
    std::vector<std::pair<P<IArchiveFileObject>, P<IInStream>>> m_entries;
};

} // namespace tessel::archive::zip
