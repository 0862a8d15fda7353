#pragma once

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/archive/IArchiveFileObject.h"

#include <cstdint>

namespace tessel::archive {

// Describes an entry to write. The URI's path names it inside the archive ("/" and the
// entry's name; a folder's ends with "/").
class CArchiveFileObject : public CObject, public virtual IArchiveFileObject {
public:
    // A time of -1 stands for now.
    CArchiveFileObject(const IURI& uri, const String& comment, int64_t time);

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

private:
    String m_name;
    String m_comment;
    int64_t m_time;
    P<IURI> m_uri;
};

} // namespace tessel::archive
