#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObject.h"

#include <string>

namespace tessel::win32 {

// What the local file system knows of one item, read once with statx (links followed).
struct SLocalItem {
    bool folder = false;
    int64_t size = 0;
    int64_t accessed = -1; // microseconds since 1900-01-01 UTC
    int64_t modified = -1;
    int64_t created = -1;  // -1 where the file system keeps no birth time
    int32_t attributes = 0;
};

// Reads the item at the path; false when it cannot be read (missing, no access).
bool readLocalItem(const std::string& path, const std::string& name, SLocalItem& item);

// A local file or folder named by a "file" URI, read when made. Hidden means a leading
// dot, read-only means no write bits; the creation time cannot be set here.
class CFileSystemFileObject : public CObject, public virtual IFileObject {
public:
    // CFileNotFoundError when the item does not exist.
    explicit CFileSystemFileObject(const IURI& uri);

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

    // Sets or clears the read-only state (every write bit) of the item at the path.
    static void setReadOnly(const std::string& path, bool readOnly);

private:
    P<IURI> m_uri;
    std::string m_path;
    std::string m_name;
    SLocalItem m_item;
};

} // namespace tessel::win32
