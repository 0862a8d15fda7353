#pragma once

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/archive/zip/CZipFileObject.h"

#include <cstdint>

namespace tessel::archive::zip {

// The entries directly inside a folder entry, read from the archive that the folder's
// URI names in its fragment. A damaged archive gives the entries found before the damage.
class CZipFileObjectCursor : public CObject, public virtual IFileObjectCursor {
public:
    // CException for a URI that is not "zipfile".
    explicit CZipFileObjectCursor(IFileObject* folder);

    bool next() override;
    P<IFileObjectCursor> getChildren() override;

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

private:
    // CInvalidObjectStateError before the first `next` and after the last.
    CZipFileObject* current();

    String m_name;
    int32_t m_index = -1;
    P<CArray> m_children;
};

} // namespace tessel::archive::zip
