#include "tessel/archive/zip/CZipFileSystem.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IURI.h"
#include "tessel/archive/zip/CZipFileObjectCursor.h"
#include "tessel/archive/zip/CZipStreamFactory.h"

#include <vector>

namespace tessel::archive::zip {

CZipFileSystem::CZipFileSystem(CZipReader* reader) : m_reader(reader) {}

bool CZipFileSystem::isURISupported(const IURI& uri) {
    return uri.isScheme(u"zipfile");
}

bool CZipFileSystem::isVolumeIDSupported(const String&) {
    return false;
}

P<IFileSystemVolume> CZipFileSystem::getVolume(const IURI&) {
    return nullptr;
}

P<IFileSystemVolume> CZipFileSystem::getVolumeByID(const String&) {
    return nullptr;
}

P<IConstEnum> CZipFileSystem::getVolumes(const String&) {
    return nullptr;
}

void CZipFileSystem::addFrailVolumeListener(IFileSystemVolumeListener*) {}

void CZipFileSystem::addVolumeListener(IFileSystemVolumeListener*) {}

void CZipFileSystem::removeVolumeListener(IFileSystemVolumeListener*) {}

int64_t CZipFileSystem::getAvailableSpace(const IURI&) {
    return -1;
}

P<IConstEnum> CZipFileSystem::getRootURIs() {
    // Collected first: adding one by one grows the array a small step at a time.
    std::vector<P<IURI>> found;
    for (int32_t i = 0; i < m_reader->getEntryCount(); ++i) {
        P<IURI> uri = m_reader->getEntry(i)->getURI();
        if (uri->isInRoot())
            found.push_back(uri->clone());
    }
    P<CArray> roots = make<CArray>(10);
    roots->setSize(int32_t(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        roots->set(int32_t(i), found[i].get());
    return roots->getConstEnum();
}

P<IConstEnum> CZipFileSystem::getURIChain(const IURI&) {
    return nullptr;
}

P<IFileObjectCursor> CZipFileSystem::createFolderCursor(const IURI& uri, const String&) {
    return createFolderCursor(uri);
}

P<IFileObjectCursor> CZipFileSystem::createFolderCursor(const IURI& uri) {
    P<IFileObject> folder = getFileObject(uri);
    if (!folder)
        return nullptr;
    return make<CZipFileObjectCursor>(folder);
}

bool CZipFileSystem::isVirtualURI(const IURI&) {
    return false;
}

P<IFileObject> CZipFileSystem::getFileObject(const IURI& uri) {
    return m_reader->findEntry(uri.getPath());
}

P<IIcon> CZipFileSystem::getIcon() {
    return nullptr;
}

P<IStreamFactory> CZipFileSystem::getStreamFactory(IBase*) {
    return make<CZipStreamFactory>(m_reader);
}

P<IFileInformation> CZipFileSystem::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(u"CZipFileSystem::getFileInformation");
}

bool CZipFileSystem::deleteFile(const IURI&, bool) {
    throw CMethodNotImplementedError(u"CZipFileSystem::deleteFile");
}

bool CZipFileSystem::deleteFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(u"CZipFileSystem::deleteFolder");
}

bool CZipFileSystem::deleteNonEmptyFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(u"CZipFileSystem::deleteNonEmptyFolder");
}

bool CZipFileSystem::createFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(u"CZipFileSystem::createFolder");
}

CMimeType CZipFileSystem::getMimeType() {
    return m_reader->getMimeType();
}

} // namespace tessel::archive::zip
