#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IFileSystem.h"
#include "tessel/IValueStore.h"
#include "tessel/P.h"

namespace tessel {

class CFavoritesFileObject;

// A file system whose root lists the user's favourites: links to folders and files of
// other (underlying) file systems. Requests about a URI that an underlying file system
// accepts go to that file system; this one answers only for the favourites themselves.
// Each favourite is kept in a section of the settings store, named by a GUID text, and
// every change is written to the store at once. The first construction over a store
// adds the user's pictures, music, videos and documents folders. No locks: it is used
// on the thread of the tree that shows it.
class CFavoritesFileSystem : public CObject, public virtual IFileSystem {
public:
    // The file systems of the array, in its order (items that are no file system are
    // left out); CInvalidArgError without a store.
    CFavoritesFileSystem(IArray* fileSystems, IValueStore* store);

    // A favourite for the target, shown under the name (the target's when empty), with
    // the icon (the target's when none), standing for the URI (the target's when none).
    // None for a null target, one that already is a favourite, or one that no
    // underlying file system accepts.
    virtual P<IFileObject> addFavorite(IFileObject* target, const String& name, IURI* iconUri, IURI* uri);
    // Removes the favourite with the URI's text and its section; other URIs change nothing.
    virtual void removeFavorite(const IURI& uri);
    // The first underlying file system, in their order, that accepts the URI; none when
    // no one does.
    virtual P<IFileSystem> findFileSystem(const IURI& uri);
    // A favourite for the item the file system manager finds for the URI; none for a
    // null or empty URI or an item it cannot find.
    P<IFileObject> addFavoriteURI(IURI* uri);

    // True for the URIs of the favourites.
    bool isURISupported(const IURI& uri) override;
    bool isVolumeIDSupported(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumes(const String& scheme) override;
    // Volume listeners are not kept.
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    int64_t getAvailableSpace(const IURI& uri) override;
    // Copies of the favourites' URIs, in name order.
    P<IConstEnum> getRootURIs() override;
    P<IConstEnum> getURIChain(const IURI& uri) override;
    // For a URI no underlying file system accepts, the favourites (unfiltered).
    P<IFileObjectCursor> createFolderCursor(const IURI& uri, const String& filter) override;
    P<IFileObjectCursor> createFolderCursor(const IURI& uri) override;
    bool isVirtualURI(const IURI& uri) override;
    // A favourite's URI gives the favourite itself, not the target.
    P<IFileObject> getFileObject(const IURI& uri) override;
    P<IIcon> getIcon() override;
    // The context is the URI whose streams are wanted.
    P<IStreamFactory> getStreamFactory(IBase* context) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    // Goes to the underlying file system's deleteFolder: a favourites view never
    // removes a whole tree.
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool failIfExists) override;

private:
    void loadFavorites();
    void sortFavorites();
    P<CFavoritesFileObject> findFavorite(const IURI& uri);

    P<IArray> m_favorites;
    P<IArray> m_fileSystems;
    P<IValueStore> m_store;
};

} // namespace tessel
