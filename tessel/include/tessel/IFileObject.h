#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IURI;

// Attribute bits of a file object.
enum EFileAttributes : int32_t {
    eFileHidden = 1,
    eFileReadOnly = 2,
};

// A file, folder or volume root of a file system. Times are microseconds since
// 1900-01-01 00:00 UTC; -1 stands for a size or time that cannot be read.
class IFileObject : public virtual IBase {
public:
    // 1 for a folder, 0 for a file.
    virtual int32_t getType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    // The folder may hold sub-folders.
    virtual bool hasSubFolders() = 0;
    // The folder holds items of the file system.
    virtual bool isFileSystemAncestor() = 0;
    virtual String getName() = 0;
    virtual int64_t getSize() = 0;
    virtual int64_t getAccessedTimeMicros() = 0;
    virtual int64_t getModifiedTimeMicros() = 0;
    virtual int64_t getCreatedTimeMicros() = 0;
    virtual void setCreatedTimeMicros(int64_t time) = 0;
    // EFileAttributes bits.
    virtual int32_t getAttributes() = 0;
    virtual void setAttributes(int32_t attributes) = 0;
    virtual P<IURI> getURI() = 0;
    // The small icon's URI, the open-folder form when asked; may be none.
    virtual P<IURI> getIconURI(bool open) = 0;
    // The description of the file's type.
    virtual String getTypeName() = 0;
};

} // namespace tessel
