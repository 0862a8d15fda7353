#pragma once

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/archive/IArchiveFileObject.h"

#include <cstdint>

namespace tessel::archive::zip {

// One entry of a ZIP archive as the reader found it. Its URI is
// "zipfile:/<name>?offset=<directory offset>#<archive URI>".
class CZipFileObject : public CObject, public virtual IArchiveFileObject {
public:
    // The time is microseconds since 1900 (UTC).
    CZipFileObject(const IURI& uri, const String& comment, int64_t size, int64_t time, int64_t compressedSize,
                   uint64_t directoryOffset);

    int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override;
    bool isFileSystemAncestor() override;
    String getName() override;
    int64_t getSize() override;
    int64_t getAccessedTimeMicros() override;
    int64_t getModifiedTimeMicros() override;
    int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override;
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;
    int64_t getCompressedSize() override;
    String getComment() override;

    // Where the reader found the entry's record; the reader opens the entry there.
    uint64_t getDirectoryOffset() const { return m_directoryOffset; }

private:
    String m_name;
    String m_comment;
    int64_t m_size;
    int64_t m_time;
    int64_t m_compressedSize;
    P<IURI> m_uri;
    uint64_t m_directoryOffset;
};

} // namespace tessel::archive::zip
