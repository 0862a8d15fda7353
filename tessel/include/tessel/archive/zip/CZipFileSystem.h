#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"
#include "tessel/archive/IArchiveFileSystem.h"
#include "tessel/archive/zip/CZipReader.h"

namespace tessel::archive::zip {

// A ZIP archive's entries as a read-only file system: nothing can be created or deleted,
// and there are no volumes.
class CZipFileSystem : public CObject, public virtual IArchiveFileSystem {
public:
    explicit CZipFileSystem(CZipReader* reader);

    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumes(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    int64_t getAvailableSpace(const IURI& uri) override;
    P<IConstEnum> getRootURIs() override;
    P<IConstEnum> getURIChain(const IURI& uri) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IIcon> getIcon() override;
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

    CMimeType getMimeType() override;

private:
    P<CZipReader> m_reader;
};

} // namespace tessel::archive::zip
