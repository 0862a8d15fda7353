#pragma once

#include "tessel/IFileSystem.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IFileTimes;
class IInStream;
class IOutStream;

// All file systems as one: each URI goes to the file system that claims it, and
// lists of volumes and roots merge the answers of all of them.
class IFileSystemManager : public virtual IFileSystem {
public:
    // Duplicates are allowed; each registration holds a reference.
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    // Removes the first registration; an unknown file system is ignored.
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;
    // CFileNotFoundError for a missing file or a folder.
    virtual int64_t getFileSize(const IURI& uri) = 0;
    // Milliseconds since 1900-01-01 UTC; CFileNotFoundError for a missing item or a URI
    // ending with "/".
    virtual P<IFileTimes> getFileTimes(const IURI& uri) = 0;
    // Whether a file (a URI without a trailing "/") or a folder (with one) exists.
    virtual bool fileExists(const IURI& uri) = 0;
    virtual bool folderExists(const IURI& uri) = 0;
    // Copies, then moves the source to the trash once the destination exists.
    virtual void moveFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual void moveFile(const IURI& source, const IURI& destination, bool overwrite) = 0;
    // Moves a folder with everything in it; both URIs end with "/".
    virtual void moveFolder(const IURI& source, const IURI& destination, bool overwrite) = 0;
};

P<IFileSystemManager>& getFileSystemManager();

// Copies the input to its end into the output, reporting each chunk to the listener;
// false when the listener stopped the copy. A buffer size below 1 means 65536.
bool copyStreamWithProgress(IInStream& input, IOutStream& output, ICopyFileProgessListener* listener,
                            int32_t bufferSize);

} // namespace tessel
