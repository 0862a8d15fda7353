#include "tessel/win32/CFileSystemVolume.h"

#include "tessel/CException.h"
#include "tessel/IURI.h"
#include "tessel/win32/CDeviceManager.h"
#include "tessel/win32/localPath.h"
#include "tessel/win32/utf8Text.h"
#include "tessel/win32/win32Errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace tessel::win32 {

namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

bool isUuidName(const std::string& name) {
    return name.rfind("UUID=", 0) == 0;
}

String textAt(CConstArray* list, int32_t index) {
    return String(dynamic_cast<IString*>(list->get(index)));
}

} // namespace

CFileSystemVolume::CFileSystemVolume(const String& text, CVolumeManager* volumes) : m_volumes(volumes) {
    if (!m_volumes)
        m_volumes = make<CVolumeManager>();
    std::string root = utf8Of(text);
    m_root = root.rfind("osfs:", 0) == 0 ? utf8Of(rootOfVolumeID(text)) : root;
}

String CFileSystemVolume::rootOfVolumeID(const String& id) {
    std::string text = utf8Of(id);
    std::string name = text.size() > 5 ? text.substr(5) : std::string();
    return stringOfUtf8(isUuidName(name) ? name : withSlash(name));
}

String CFileSystemVolume::getRoot() const {
    return stringOfUtf8(m_root);
}

bool CFileSystemVolume::isUuidRoot() const {
    return isUuidName(m_root);
}

std::string CFileSystemVolume::mountPath() {
    if (!isUuidRoot())
        return m_root;
    P<CConstArray> points = m_volumes->getMountPoints(stringOfUtf8(m_root));
    return points->getCount() > 0 ? utf8Of(textAt(points.get(), 0)) : std::string();
}

String CFileSystemVolume::getVolumeID() {
    if (isUuidRoot())
        return stringOfUtf8("osfs:" + m_root);
    std::string name = utf8Of(m_volumes->getVolumeName(stringOfUtf8(m_root)));
    if (name.empty()) {
        struct stat data {};
        if (::stat(m_root.c_str(), &data) != 0)
            throwWin32Error(ENOTDIR);
        name = m_root;
    }
    return stringOfUtf8("osfs:" + name);
}

String CFileSystemVolume::getName() {
    return m_volumes->getVolumeLabel(stringOfUtf8(mountPath()));
}

P<IConstEnum> CFileSystemVolume::getRootURIs() {
    P<CConstArray> roots = newConstArray();
    std::string name = isUuidRoot() ? m_root : utf8Of(m_volumes->getVolumeName(stringOfUtf8(m_root)));
    if (!name.empty()) {
        P<CConstArray> points = m_volumes->getMountPoints(stringOfUtf8(name));
        for (int32_t i = 0; i < points->getCount(); ++i)
            roots->add(toFileURI(withSlash(utf8Of(textAt(points.get(), i))), true).get());
        return roots->getEnum();
    }
    // Without a volume name no drive's name can match; a drive is taken by its text.
    P<CConstArray> drives = m_volumes->getLogicalDrives();
    for (int32_t i = 0; i < drives->getCount(); ++i) {
        std::string drive = utf8Of(textAt(drives.get(), i));
        if (drive == m_root)
            roots->add(toFileURI(drive, true).get());
    }
    return roots->getEnum();
}

int64_t CFileSystemVolume::getAvailableSpace() {
    int64_t total = 0;
    m_volumes->getAvailableSpace(stringOfUtf8(mountPath()), nullptr, &total);
    return total;
}

int64_t CFileSystemVolume::getAvailableSpaceForCaller() {
    int64_t available = 0;
    m_volumes->getAvailableSpace(stringOfUtf8(mountPath()), &available, nullptr);
    return available;
}

String CFileSystemVolume::getDeviceLocation() {
    String name = isUuidRoot() ? stringOfUtf8(m_root) : m_volumes->getVolumeName(stringOfUtf8(m_root));
    if (name->isEmpty())
        return String(u"");
    P<CDeviceManager> devices = make<CDeviceManager>(kVolumeDeviceClass, m_volumes.get());
    SDeviceRecord volume;
    SDeviceRecord disk;
    if (!devices->findVolumeDevice(volume, name) || !devices->getParent(disk, volume))
        return String(u"");
    if (utf8Of(devices->getPropertyText(disk, eDevicePropertyClass)) != "DiskDrive")
        return String(u"");
    // udev keeps the location path on the disk itself.
    String location = devices->getPropertyText(disk, eDevicePropertyLocationInformation);
    return location->getLength() > 3 ? location : String(u"");
}

String CFileSystemVolume::findVolumeRootPath(const IURI& uri) {
    try {
        std::string path = canonicalPath(uri);
        if (path.empty())
            return String(u"");
        return m_volumes->getVolumePathName(stringOfUtf8(path));
    } catch (const CException&) {
        return String(u"");
    }
}

bool CFileSystemVolume::hasDevice(const String& root) {
    SMountEntry entry;
    SDeviceFacts facts;
    return !root->isEmpty() && m_volumes->findMount(utf8Of(root), entry) && m_volumes->readFacts(entry, facts);
}

String CFileSystemVolume::getPhysicalSerialNumber(const IURI& uri) {
    // A mount without a disk (tmpfs, a network share) has no serial to ask for.
    String root = findVolumeRootPath(uri);
    return hasDevice(root) ? m_volumes->getSerialNumber(root) : String(u"");
}

bool CFileSystemVolume::isRemovable(const IURI& uri) {
    String root = findVolumeRootPath(uri);
    return hasDevice(root) && m_volumes->isRemovable(root);
}

bool CFileSystemVolume::isNetwork(const IURI& uri) {
    if (uri.hasHost() && !uri.getHost()->isEmpty() && !uri.getHost()->equalsNoCase("localhost"))
        return true;
    String root = findVolumeRootPath(uri);
    return !root->isEmpty() && m_volumes->isRemote(root);
}

bool CFileSystemVolume::isOpticalDrive(const IURI& uri) {
    String root = findVolumeRootPath(uri);
    return !root->isEmpty() && m_volumes->isCdRom(root);
}

int32_t CFileSystemVolume::getDriveType(const IURI& uri) {
    String root = findVolumeRootPath(uri);
    return root->isEmpty() ? 0 : m_volumes->getDriveType(root);
}

} // namespace tessel::win32
