#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObject.h"
#include "tessel/win32/CShellFolder.h"

namespace tessel::win32 {

// The file object of one shell item. Without a folder it has no item (the state of a
// cursor before its first step): kind -1, no URI, sizes and times -1. An item needs a
// bound folder, which Linux cannot make (CShellFolder).
class CShellFileObject : public CObject, public virtual IFileObject {
public:
    CShellFileObject() = default;
    CShellFileObject(P<CShellFolder> folder, P<CItemIDList> item);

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
    // CReadOnlyError named by the URI's text.
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override;
    // CReadOnlyError named by the URI's text.
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;

private:
    String uriText();

    P<CShellFolder> m_folder;
    int32_t m_kind = -1;
    P<IURI> m_uri;
};

} // namespace tessel::win32
