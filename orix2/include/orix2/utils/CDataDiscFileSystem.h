#pragma once

#include "orix2/utils/IDataDisc.h"
#include "tessel/CObject.h"
#include "tessel/IFileSystem.h"

namespace orix2::utils {

// The scheme of the URIs of a data disc's entries: "orixdatadisc:/a/b.txt".
extern const char16_t* const kDataDiscScheme;

// The data component of a disc as a read-only file system of "orixdatadisc" URIs. Without a
// disc it is empty.
class CDataDiscFileSystem : public tessel::CObject, public virtual tessel::IFileSystem {
public:
    explicit CDataDiscFileSystem(IDataDisc* disc);

    // The URI test.
    bool handlesUri(const tessel::IURI& uri);
    // Bytes left for files: 0 without a disc; the URI-type error for other URIs;
    // "Failed to get available space" when the library cannot tell.
    int64_t getSpaceForFiles(const tessel::IURI& uri);
    tessel::P<tessel::IConstEnum> getRoots();
    tessel::P<tessel::IFileObjectCursor> listFolder(const tessel::IURI& uri);

    bool isURISupported(const tessel::IURI& uri) override;
    bool isVolumeIDSupported(const tessel::String& id) override;
    tessel::P<tessel::IFileSystemVolume> getVolume(const tessel::IURI& uri) override;
    tessel::P<tessel::IFileSystemVolume> getVolumeByID(const tessel::String& id) override;
    tessel::P<tessel::IConstEnum> getVolumes(const tessel::String& scheme) override;
    void addFrailVolumeListener(tessel::IFileSystemVolumeListener* listener) override;
    void addVolumeListener(tessel::IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(tessel::IFileSystemVolumeListener* listener) override;
    int64_t getAvailableSpace(const tessel::IURI& uri) override;
    tessel::P<tessel::IConstEnum> getRootURIs() override;
    tessel::P<tessel::IConstEnum> getURIChain(const tessel::IURI& uri) override;
    tessel::P<tessel::IFileObjectCursor> createFolderCursor(const tessel::IURI& uri,
                                                            const tessel::String& filter) override;
    tessel::P<tessel::IFileObjectCursor> createFolderCursor(const tessel::IURI& uri) override;
    // True exactly when no disc is attached.
    bool isVirtualURI(const tessel::IURI& uri) override;
    // The cursor standing on the URI's entry (before the first entry for a folder URI), or none.
    tessel::P<tessel::IFileObject> getFileObject(const tessel::IURI& uri) override;
    tessel::P<tessel::IIcon> getIcon() override;
    tessel::P<tessel::IStreamFactory> getStreamFactory(tessel::IBase* context) override;
    tessel::P<tessel::IFileInformation> getFileInformation(const tessel::IURI& uri) override;
    bool deleteFile(const tessel::IURI& uri, bool undoable) override;
    bool deleteFolder(const tessel::IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const tessel::IURI& uri, bool undoable) override;
    bool createFolder(const tessel::IURI& uri, bool failIfExists) override;

private:
    tessel::P<IDataDisc> m_disc;
};

} // namespace orix2::utils
