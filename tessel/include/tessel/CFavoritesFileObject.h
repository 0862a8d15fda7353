#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class IFileSystem;
class IValueStore;

// A favourite: a link to a folder or file of another file system. It keeps what the
// target showed when it was added (name, size, time, attributes, icons) and does not
// follow later changes of the target.
class CFavoritesFileObject : public CObject, public virtual IFileObject {
public:
    CFavoritesFileObject(P<IURI> uri, P<IURI> openIconUri, P<IURI> closedIconUri, const String& name, const String& key,
                         int64_t size, int64_t time, int32_t attributes, bool isFile, P<IFileSystem> fileSystem);

    // The name of the favourite's section in the settings store.
    virtual String getKey();

    // The section's values: "uri", "name", "iconuri-open" and "iconuri-closed" (only
    // when there is one), "time", "file", "size" and "attributes".
    void saveTo(IValueStore& section);
    // A favourite from its section; CURIFormatError for a stored URI text that is no URI.
    static P<CFavoritesFileObject> loadFrom(IValueStore& section, const String& key);

    P<IFileSystem> getFileSystem() const { return m_fileSystem; }
    void setFileSystem(P<IFileSystem> fileSystem) { m_fileSystem = std::move(fileSystem); }

    int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool hasSubFolders() override;
    bool isFileSystemAncestor() override;
    String getName() override;
    int64_t getSize() override;
    // The target's modification time, for all three times.
    int64_t getAccessedTimeMicros() override;
    int64_t getModifiedTimeMicros() override;
    int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(int64_t time) override;
    int32_t getAttributes() override;
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    // A stored icon that lives only as long as the program ("winsysicon", "winHandle")
    // is asked of the target again; without an icon, folders get the built-in folder
    // icons and files the icon of their type.
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;

private:
    // The target as its file system shows it now; none when it cannot be had.
    P<IFileObject> liveTarget();
    P<IURI> fallbackIconURI(bool open);

    P<IURI> m_uri;
    P<IURI> m_openIconUri;
    P<IURI> m_closedIconUri;
    String m_name;
    String m_key;
    int64_t m_size;
    int64_t m_time;
    int32_t m_attributes;
    bool m_isFile;
    P<IFileSystem> m_fileSystem;
};

} // namespace tessel
