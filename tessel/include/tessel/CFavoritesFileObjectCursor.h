#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/P.h"

namespace tessel {

class CFavoritesFileObject;

// Walks the favourites of a favourites file system. It shares the file system's arrays,
// so it sees favourites added or removed while it walks. Before the first `next` and
// after the last the file-object operations raise CInvalidArgError.
class CFavoritesFileObjectCursor : public CObject, public virtual IFileObjectCursor {
public:
    CFavoritesFileObjectCursor(P<IArray> favorites, P<IArray> fileSystems);

    bool next() override;
    // The target folder's entries, from the first file system that accepts the current
    // favourite's URI; none when no file system does.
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
    CFavoritesFileObject& current();

    P<IArray> m_favorites;
    P<IArray> m_fileSystems;
    int32_t m_index = -1;
};

} // namespace tessel
