#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObject.h"

namespace tessel::win32 {

// The shell's root. Describing it needs the shell namespace, which Linux does not have:
// making one raises CURITypeNotSupportedError for "shellid:/".
class CDesktopFileObject : public CObject, public virtual IFileObject {
public:
    CDesktopFileObject();

    int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool hasSubFolders() override { return m_hasSubFolders; }
    bool isFileSystemAncestor() override { return m_fileSystemAncestor; }
    String getName() override { return m_name; }
    int64_t getSize() override { return -1; }
    int64_t getAccessedTimeMicros() override { return -1; }
    int64_t getModifiedTimeMicros() override { return -1; }
    int64_t getCreatedTimeMicros() override { return -1; }
    // CReadOnlyError named "desktop".
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override { return 0; }
    // CReadOnlyError named "desktop".
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;

private:
    String m_name;
    P<IURI> m_uri;
    bool m_hasSubFolders = false;
    bool m_fileSystemAncestor = false;
};

} // namespace tessel::win32
