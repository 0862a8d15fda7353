#include "tessel/imaging/win32/CWpdImagingDevice.h"

#include "tessel/CConstArray.h"
#include "tessel/IURI.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/win32/util.h"

namespace tessel::imaging::win32 {

CWpdImagingDevice::CWpdImagingDevice(IWpdBackend* backend, const String& id) : m_id(id) {
    SWpdDeviceFacts facts;
    if (backend && backend->getDeviceFacts(toU16(id), facts) != kSOk)
        facts = SWpdDeviceFacts();
    std::u16string name = facts.friendlyName;
    if (name.empty()) {
        if (!facts.manufacturer.empty())
            name = facts.manufacturer;
        if (!facts.description.empty())
            name = facts.description;
    }
    m_name = fromU16(name);
    m_manufacturer = fromU16(facts.manufacturer);
    m_description = fromU16(facts.description);
}

P<IURI> CWpdImagingDevice::getRootUri() { return makeWpdUri(u"/", toU16(m_id)); }

P<IFileSystemVolume> CWpdImagingDevice::getVolume() { return make<CWpdFileSystemVolume>(this); }

String CWpdImagingDevice::getSerialNumber() {
    std::u16string id = toU16(m_id);
    for (size_t at = id.find(u"##"); at != std::u16string::npos; at = id.find(u"##", at))
        id.erase(at, 1);
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = id.find(u'#', start);
        parts.push_back(id.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    if (parts.size() < 3)
        return String(u"");
    std::u16string serial = parts[parts.size() - 2];
    const size_t first = serial.find_first_not_of(u' ');
    const size_t last = serial.find_last_not_of(u' ');
    serial = first == std::u16string::npos ? std::u16string() : serial.substr(first, last - first + 1);
    for (char16_t& c : serial) {
        if (c == u'&' || c == u'\\' || c == u'/')
            c = u'-';
    }
    return fromU16(serial);
}

CWpdFileSystemVolume::CWpdFileSystemVolume(CWpdImagingDevice* device) : m_device(device) {}

String CWpdFileSystemVolume::getVolumeID() { return m_device->getId(); }

String CWpdFileSystemVolume::getName() { return m_device->getName(); }

P<IConstEnum> CWpdFileSystemVolume::getRootURIs() {
    P<CConstArray> roots = newConstArray();
    roots->add(m_device->getRootUri().get());
    return roots->getEnum();
}

String CWpdFileSystemVolume::getDeviceLocation() { return String(u""); }

String CWpdFileSystemVolume::getPhysicalSerialNumber(const IURI& uri) {
    auto fail = [](const char16_t* message) {
        return CWpdImagingError(String(message), String(u"CWpdFileSystemVolume::getPhysicalSerialNumber"), 0, 0,
                                String(u"unknown file"));
    };
    if (!uri.isScheme(String(u"wpd")))
        throw fail(u"Not supported URI scheme.");
    if (uri.isRelative())
        throw fail(u"Invalid URI.");
    const std::u16string id = getDeviceId(uri);
    if (id.empty())
        throw fail(u"Unknown WPD device.");
    if (id != toU16(m_device->getId()))
        throw fail(u"Wrong WPD device.");
    return m_device->getSerialNumber();
}

} // namespace tessel::imaging::win32
