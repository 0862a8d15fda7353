#include "tessel/CFavoritesFileSystem.h"

#include "tessel/CArray.h"
#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CFavoritesFileObject.h"
#include "tessel/CFavoritesFileObjectCursor.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IGUIDFactory.h"
#include "tessel/IIcon.h"
#include "tessel/IIconFactory.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/IURI.h"

namespace tessel {

namespace {

String textOf(const IURI& uri) {
    return const_cast<IURI&>(uri).toString();
}

int compareNames(IBase* const* a, IBase* const* b, void*) {
    String left = dynamic_cast<CFavoritesFileObject*>(*a)->getName();
    return left->compare(dynamic_cast<CFavoritesFileObject*>(*b)->getName());
}

// Special folders of the system object: pictures, music, videos, documents.
constexpr int32_t kDefaultFolders[] = {3, 1, 2, 4};

} // namespace

CFavoritesFileSystem::CFavoritesFileSystem(IArray* fileSystems, IValueStore* store)
    : m_favorites(make<CArray>(10)), m_fileSystems(make<CArray>(10)), m_store(store) {
    if (!store)
        throw CInvalidArgError(u"store", u"CFavoritesFileSystem::CFavoritesFileSystem", this);
    if (fileSystems) {
        for (int32_t i = 0; i < fileSystems->getSize(); ++i) {
            if (auto* fileSystem = dynamic_cast<IFileSystem*>(fileSystems->get(i)))
                m_fileSystems->add(fileSystem);
        }
    }
    loadFavorites();
}

void CFavoritesFileSystem::loadFavorites() {
    if (m_store->loadBool(u"firststart", true)) {
        m_store->storeBool(u"firststart", false);
        P<ISystem> system = getSystem();
        for (int32_t kind : kDefaultFolders) {
            P<IURI> folder = system->getSpecialFolder(kind);
            addFavoriteURI(folder.get());
        }
        return;
    }
    P<IConstEnum> names = m_store->getSubStoreNames();
    while (names && names->hasMoreElements()) {
        P<IBase> item = names->next();
        auto* name = dynamic_cast<IString*>(item.get());
        if (!name)
            continue;
        String key(name);
        // A section that cannot be read, or whose target no file system accepts any
        // more, is left out; it stays in the store for a later run.
        try {
            P<IValueStore> section = m_store->getSubStore(key, eValueStoreRead);
            if (!section)
                continue;
            P<CFavoritesFileObject> favorite = CFavoritesFileObject::loadFrom(*section, key);
            favorite->setFileSystem(findFileSystem(*favorite->getURI()));
            favorite->getIconURI(false);
            if (favorite->getFileSystem())
                m_favorites->add(favorite.get());
        } catch (const CException&) {
        }
    }
    sortFavorites();
}

void CFavoritesFileSystem::sortFavorites() {
    m_favorites->sort(&compareNames, nullptr);
}

P<CFavoritesFileObject> CFavoritesFileSystem::findFavorite(const IURI& uri) {
    String text = textOf(uri);
    for (int32_t i = 0; i < m_favorites->getSize(); ++i) {
        auto* favorite = dynamic_cast<CFavoritesFileObject*>(m_favorites->get(i));
        if (favorite->getURI()->toString() == text)
            return P<CFavoritesFileObject>(favorite);
    }
    return nullptr;
}

P<IFileObject> CFavoritesFileSystem::addFavoriteURI(IURI* uri) {
    if (!uri || uri->isEmpty())
        return nullptr;
    P<IFileObject> target;
    try {
        target = getFileSystemManager()->getFileObject(*uri);
    } catch (const CException&) {
        return nullptr;
    }
    if (!target)
        return nullptr;
    P<IURI> icon = target->getIconURI(false);
    return addFavorite(target.get(), target->getName(), icon ? icon->clone().get() : nullptr, uri);
}

P<IFileObject> CFavoritesFileSystem::addFavorite(IFileObject* target, const String& name, IURI* iconUri, IURI* uri) {
    if (!target)
        return nullptr;
    P<IURI> targetUri = target->getURI();
    if (!targetUri || isURISupported(*targetUri))
        return nullptr;
    P<IFileSystem> fileSystem = findFileSystem(*targetUri);
    if (!fileSystem)
        return nullptr;
    String key = getGUIDFactory()->createGUID()->toText();
    P<IURI> openIcon = iconUri ? P<IURI>(iconUri) : target->getIconURI(true);
    P<IURI> closedIcon = iconUri ? P<IURI>(iconUri) : target->getIconURI(false);
    String shownName = name->isNull() || name->isEmpty() ? target->getName() : name;
    P<CFavoritesFileObject> favorite = make<CFavoritesFileObject>(
        uri ? P<IURI>(uri) : targetUri, openIcon, closedIcon, shownName, key, target->getSize(),
        target->getModifiedTimeMicros(), target->getAttributes(), target->isFile(), fileSystem);
    P<IValueStore> section = m_store->getSubStore(key, eValueStoreRead | eValueStoreWrite);
    favorite->saveTo(*section);
    m_favorites->add(favorite.get());
    sortFavorites();
    return favorite;
}

void CFavoritesFileSystem::removeFavorite(const IURI& uri) {
    P<CFavoritesFileObject> favorite = findFavorite(uri);
    if (!favorite)
        return;
    m_favorites->remove(favorite.get());
    m_store->removeSubStore(favorite->getKey());
}

P<IFileSystem> CFavoritesFileSystem::findFileSystem(const IURI& uri) {
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        auto* fileSystem = dynamic_cast<IFileSystem*>(m_fileSystems->get(i));
        if (fileSystem && fileSystem->isURISupported(uri))
            return P<IFileSystem>(fileSystem);
    }
    return nullptr;
}

bool CFavoritesFileSystem::isURISupported(const IURI& uri) {
    return findFavorite(uri) != nullptr;
}

bool CFavoritesFileSystem::isVolumeIDSupported(const String& id) {
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        auto* fileSystem = dynamic_cast<IFileSystem*>(m_fileSystems->get(i));
        if (fileSystem && fileSystem->isVolumeIDSupported(id))
            return true;
    }
    return false;
}

P<IFileSystemVolume> CFavoritesFileSystem::getVolume(const IURI& uri) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->getVolume(uri) : nullptr;
}

P<IFileSystemVolume> CFavoritesFileSystem::getVolumeByID(const String& id) {
    // Only file systems that know the id are asked: the others raise for it.
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        auto* fileSystem = dynamic_cast<IFileSystem*>(m_fileSystems->get(i));
        if (!fileSystem || !fileSystem->isVolumeIDSupported(id))
            continue;
        if (P<IFileSystemVolume> volume = fileSystem->getVolumeByID(id))
            return volume;
    }
    return nullptr;
}

P<IConstEnum> CFavoritesFileSystem::getVolumes(const String& scheme) {
    P<CConstArray> all = newConstArray();
    for (int32_t i = 0; i < m_fileSystems->getSize(); ++i) {
        auto* fileSystem = dynamic_cast<IFileSystem*>(m_fileSystems->get(i));
        if (!fileSystem)
            continue;
        if (P<IConstEnum> volumes = fileSystem->getVolumes(scheme))
            all->addAll(volumes.get());
    }
    return all->getEnum();
}

void CFavoritesFileSystem::addFrailVolumeListener(IFileSystemVolumeListener*) {}

void CFavoritesFileSystem::addVolumeListener(IFileSystemVolumeListener*) {}

void CFavoritesFileSystem::removeVolumeListener(IFileSystemVolumeListener*) {}

int64_t CFavoritesFileSystem::getAvailableSpace(const IURI& uri) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->getAvailableSpace(uri) : -1;
}

P<IConstEnum> CFavoritesFileSystem::getRootURIs() {
    P<CArray> uris = make<CArray>(10);
    for (int32_t i = 0; i < m_favorites->getSize(); ++i)
        uris->add(dynamic_cast<CFavoritesFileObject*>(m_favorites->get(i))->getURI()->clone().get());
    return uris->getConstEnum();
}

P<IConstEnum> CFavoritesFileSystem::getURIChain(const IURI&) {
    return nullptr;
}

P<IFileObjectCursor> CFavoritesFileSystem::createFolderCursor(const IURI& uri, const String& filter) {
    if (P<IFileSystem> fileSystem = findFileSystem(uri))
        return fileSystem->createFolderCursor(uri, filter);
    return make<CFavoritesFileObjectCursor>(m_favorites, m_fileSystems);
}

P<IFileObjectCursor> CFavoritesFileSystem::createFolderCursor(const IURI& uri) {
    if (P<IFileSystem> fileSystem = findFileSystem(uri))
        return fileSystem->createFolderCursor(uri);
    return createFolderCursor(uri, String(u""));
}

bool CFavoritesFileSystem::isVirtualURI(const IURI&) {
    return false;
}

P<IFileObject> CFavoritesFileSystem::getFileObject(const IURI& uri) {
    if (P<CFavoritesFileObject> favorite = findFavorite(uri))
        return favorite;
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->getFileObject(uri) : nullptr;
}

P<IIcon> CFavoritesFileSystem::getIcon() {
    P<IIconFactory> icons = getIconFactory();
    return icons->tryLoadIcon(*icons->getStandardIconURI(7), 16, 16);
}

P<IStreamFactory> CFavoritesFileSystem::getStreamFactory(IBase* context) {
    auto* uri = dynamic_cast<IURI*>(context);
    if (!uri)
        return nullptr;
    P<IFileSystem> fileSystem = findFileSystem(*uri);
    return fileSystem ? fileSystem->getStreamFactory(context) : nullptr;
}

P<IFileInformation> CFavoritesFileSystem::getFileInformation(const IURI& uri) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->getFileInformation(uri) : nullptr;
}

bool CFavoritesFileSystem::deleteFile(const IURI& uri, bool undoable) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->deleteFile(uri, undoable) : false;
}

bool CFavoritesFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->deleteFolder(uri, undoable) : false;
}

bool CFavoritesFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->deleteFolder(uri, undoable) : false;
}

bool CFavoritesFileSystem::createFolder(const IURI& uri, bool failIfExists) {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    return fileSystem ? fileSystem->createFolder(uri, failIfExists) : false;
}

} // namespace tessel
