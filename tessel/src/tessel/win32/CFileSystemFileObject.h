#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObject.h"
#include "tessel/win32/CVolumeManager.h"

#include <cstdint>
#include <string>

namespace tessel::win32 {

// Attribute bits of the find record, numbered as the system's callers know them.
enum EFindAttributes : uint32_t {
    eFindReadOnly = 0x1,
    eFindHidden = 0x2,
    eFindDirectory = 0x10,
};

// What the local file system knows of one item, read once with statx (links followed).
struct SLocalItem {
    bool folder = false;
    int64_t size = 0;
    int64_t accessed = -1; // microseconds since 1900-01-01 UTC
    int64_t modified = -1;
    int64_t created = -1;  // -1 where the file system keeps no birth time
    int32_t attributes = 0;
};

// Reads the item at the path; false when it cannot be read (missing, no access), with
// errno telling why.
bool readLocalItem(const std::string& path, const std::string& name, SLocalItem& item);

// A local file, folder or mount point named by a "file" URI, read once when made. Hidden
// means a leading dot and cannot be set; read-only means no write bits; the creation time
// cannot be set. A mount point is named "<label> (<mount point>)", or by its mount point
// when it has no label, and has the size and times of its device (0 without one).
class CFileSystemFileObject : public CObject, public virtual IFileObject {
public:
    // CFileNotFoundError with the URI when the item does not exist. The volume facts
    // are those of the file system; without them the object reads its own.
    explicit CFileSystemFileObject(const IURI& uri, CVolumeManager* volumes = nullptr);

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

    // Read-only (bit 2) set clears every write bit, cleared adds the owner's; the hidden
    // bit follows the name. Gives the new attribute word (EFindAttributes); the system's
    // error, without a URI, when the item cannot be read or changed.
    static int32_t setFileAttributes(const IURI& uri, int32_t attributes);
    // Checks that the item exists (the system's error, without a URI, when not). Linux
    // cannot set a birth time, so nothing changes on disk.
    static void setFileCreatedTime(const IURI& uri, int64_t time);

private:
    void readMountPoint(const std::string& path, CVolumeManager& volumes);

    P<IURI> m_uri;
    uint32_t m_attributes = 0;
    int64_t m_created = 0;
    int64_t m_accessed = 0;
    int64_t m_written = 0;
    int64_t m_size = 0;
    std::string m_name;
    bool m_openIconComputed = false;
    bool m_closedIconComputed = false;
    P<IURI> m_openIcon;
    P<IURI> m_closedIcon;
};

} // namespace tessel::win32
