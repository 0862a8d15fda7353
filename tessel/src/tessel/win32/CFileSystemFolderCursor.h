#pragma once

#include "tessel/CObject.h"
#include "tessel/CURI.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/win32/CFileSystemFileObject.h"

#include <dirent.h>
#include <string>

namespace tessel::win32 {

// Walks one local folder in the order the system lists it, without "." and "..". The
// pattern is a shell wild-card pattern ("*", "*.*" or empty for every entry), matched
// without regard to case. An entry's facts are those of the item a link leads to. A
// folder that cannot be read gives no entries.
class CFileSystemFolderCursor : public CObject, public virtual IFileObjectCursor {
public:
    CFileSystemFolderCursor(const IURI& folder, const String& pattern);
    ~CFileSystemFolderCursor() override;
    CFileSystemFolderCursor(const CFileSystemFolderCursor&) = delete;
    CFileSystemFolderCursor& operator=(const CFileSystemFolderCursor&) = delete;

    bool next() override;
    // CError "The file object is not a folder." for a file entry.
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
    // The folder's URI resolved with the entry's name, "/" added for a folder.
    P<IURI> getURI() override;
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;

private:
    std::string m_path;
    std::string m_pattern;
    DIR* m_dir = nullptr;
    std::string m_name;
    SLocalItem m_item;
    bool m_iconValid[2] = {false, false};
    P<IURI> m_icon[2];
};

} // namespace tessel::win32
