#include "orix2/utils/CDataDiscFileSystem.h"

#include "orix2/utils/CDataDiscFileObjectCursor.h"
#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IStreamFactory.h"

namespace orix2::utils {

const char16_t* const kDataDiscScheme = u"orixdatadisc";

namespace {

// The library answers this when it cannot tell the space.
constexpr int64_t kSpaceFailed = INT64_MIN + 1;

tessel::String folderPathOf(const tessel::IURI& uri) {
    const tessel::String path = uri.getPath();
    return path->isEmpty() ? tessel::String(u"/") : path;
}

} // namespace

CDataDiscFileSystem::CDataDiscFileSystem(IDataDisc* disc) : m_disc(disc) {}

bool CDataDiscFileSystem::handlesUri(const tessel::IURI& uri) {
    const tessel::String scheme = uri.getScheme();
    return !scheme->isEmpty() && scheme == tessel::String(kDataDiscScheme);
}

int64_t CDataDiscFileSystem::getSpaceForFiles(const tessel::IURI& uri) {
    if (!m_disc)
        return 0;
    if (!handlesUri(uri))
        throw tessel::CURITypeNotSupportedError(&uri);
    const int64_t space = ORIX_DiscDataGetFreeBytesForFiles(m_disc->getHandle(), 1, 0);
    if (space == kSpaceFailed)
        throw tessel::CException(u"Failed to get available space", u"");
    return space;
}

tessel::P<tessel::IConstEnum> CDataDiscFileSystem::getRoots() {
    tessel::P<tessel::CConstArray> roots = tessel::newConstArray();
    roots->add(tessel::make<tessel::CURI>(tessel::String(kDataDiscScheme), tessel::String(u"/"), tessel::String(),
                                          tessel::String(), tessel::String(), tessel::String(), tessel::String()));
    return roots->getEnum();
}

tessel::P<tessel::IFileObjectCursor> CDataDiscFileSystem::listFolder(const tessel::IURI& uri) {
    if (!m_disc || !handlesUri(uri))
        return nullptr;
    return CDataDiscFileObjectCursor::create(m_disc, folderPathOf(uri));
}

bool CDataDiscFileSystem::isURISupported(const tessel::IURI& uri) {
    return handlesUri(uri);
}

bool CDataDiscFileSystem::isVolumeIDSupported(const tessel::String&) {
    return false;
}

tessel::P<tessel::IFileSystemVolume> CDataDiscFileSystem::getVolume(const tessel::IURI&) {
    return nullptr;
}

tessel::P<tessel::IFileSystemVolume> CDataDiscFileSystem::getVolumeByID(const tessel::String&) {
    return nullptr;
}

tessel::P<tessel::IConstEnum> CDataDiscFileSystem::getVolumes(const tessel::String&) {
    return nullptr;
}

void CDataDiscFileSystem::addFrailVolumeListener(tessel::IFileSystemVolumeListener*) {}

void CDataDiscFileSystem::addVolumeListener(tessel::IFileSystemVolumeListener*) {}

void CDataDiscFileSystem::removeVolumeListener(tessel::IFileSystemVolumeListener*) {}

int64_t CDataDiscFileSystem::getAvailableSpace(const tessel::IURI& uri) {
    return getSpaceForFiles(uri);
}

tessel::P<tessel::IConstEnum> CDataDiscFileSystem::getRootURIs() {
    return getRoots();
}

tessel::P<tessel::IConstEnum> CDataDiscFileSystem::getURIChain(const tessel::IURI&) {
    return nullptr;
}

tessel::P<tessel::IFileObjectCursor> CDataDiscFileSystem::createFolderCursor(const tessel::IURI& uri,
                                                                             const tessel::String&) {
    return listFolder(uri);
}

tessel::P<tessel::IFileObjectCursor> CDataDiscFileSystem::createFolderCursor(const tessel::IURI& uri) {
    return listFolder(uri);
}

bool CDataDiscFileSystem::isVirtualURI(const tessel::IURI&) {
    return !m_disc;
}

tessel::P<tessel::IFileObject> CDataDiscFileSystem::getFileObject(const tessel::IURI& uri) {
    if (!m_disc || !handlesUri(uri))
        return nullptr;
    tessel::P<tessel::IURI> parent = uri.getParent();
    if (!parent)
        return nullptr;
    tessel::P<CDataDiscFileObjectCursor> cursor = CDataDiscFileObjectCursor::create(m_disc, folderPathOf(*parent));
    if (!cursor)
        return nullptr;
    // A folder URI ends with "/": its entry is found by the folder's name; the root has none
    // and is the cursor itself, standing before the first entry.
    const tessel::String name = uri.isFolder() ? uri.getName() : uri.getFileName();
    if (name->isEmpty())
        return cursor;
    while (cursor->next()) {
        if (cursor->getName()->equals(name))
            return cursor;
    }
    return nullptr;
}

tessel::P<tessel::IIcon> CDataDiscFileSystem::getIcon() {
    return nullptr;
}

tessel::P<tessel::IStreamFactory> CDataDiscFileSystem::getStreamFactory(tessel::IBase*) {
    return nullptr;
}

tessel::P<tessel::IFileInformation> CDataDiscFileSystem::getFileInformation(const tessel::IURI&) {
    return nullptr;
}

bool CDataDiscFileSystem::deleteFile(const tessel::IURI&, bool) {
    return false;
}

bool CDataDiscFileSystem::deleteFolder(const tessel::IURI&, bool) {
    return false;
}

bool CDataDiscFileSystem::deleteNonEmptyFolder(const tessel::IURI&, bool) {
    return false;
}

bool CDataDiscFileSystem::createFolder(const tessel::IURI&, bool) {
    return false;
}

} // namespace orix2::utils
