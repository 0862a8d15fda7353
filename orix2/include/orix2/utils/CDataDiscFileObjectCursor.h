#pragma once

#include "orix2/orix2.h"
#include "orix2/utils/IDataDisc.h"
#include "orix2/utils/IFileObject.h"
#include "tessel/CObject.h"

namespace orix2::utils {

// Walks one folder of a data disc; between steps it is the file object of its entry. Before
// the first step it stands on no entry and answers as the folder's root object (the disc's
// title as its name). Entries are read-only.
class CDataDiscFileObjectCursor : public tessel::CObject, public virtual IFileObjectCursor {
public:
    // Takes a library reference of its own to the cursor handle; the disc may be null.
    CDataDiscFileObjectCursor(ORIX_HANDLE handle, IDataDisc* disc);
    ~CDataDiscFileObjectCursor() override;
    CDataDiscFileObjectCursor(const CDataDiscFileObjectCursor&) = delete;
    CDataDiscFileObjectCursor& operator=(const CDataDiscFileObjectCursor&) = delete;

    // A cursor over a folder path of the disc ("/", "a", "/a/" ...); none when the library
    // gives none.
    static tessel::P<CDataDiscFileObjectCursor> create(IDataDisc* disc, const tessel::String& path);
    // The path the library is given for a folder path: no leading "/", one trailing "/"; the
    // root stays "/".
    static tessel::String libraryPath(const tessel::String& path);

    bool next() override;
    // A cursor over the current folder entry, keeping this cursor's disc; none when the
    // library gives none.
    tessel::P<CDataDiscFileObjectCursor> createSubCursor();
    tessel::P<tessel::IFileObjectCursor> getChildren() override;

    int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override;
    bool isFileSystemAncestor() override;
    tessel::String getName() override;
    int64_t getSize() override;
    int64_t getAccessedTimeMicros() override;
    int64_t getModifiedTimeMicros() override;
    int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override;
    void setAttributes(int32_t attributes) override;
    tessel::P<tessel::IURI> getURI() override;
    tessel::P<tessel::IURI> getIconURI(bool open) override;
    tessel::String getTypeName() override;

    tessel::P<tessel::IURI> getSourceUri() override;

private:
    tessel::String discPath();

    ORIX_HANDLE m_handle;
    tessel::P<IDataDisc> m_disc;
};

} // namespace orix2::utils
