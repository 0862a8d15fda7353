#include "tessel/win32/CWmiVolumeManager.h"

#include "tessel/CException.h"
#include "tessel/win32/utf8Text.h"

#include <cctype>
#include <charconv>

namespace tessel::win32 {

CWmiVolumeManager::CWmiVolumeManager(CVolumeManager* volumes) : m_wmi(make<CWmiWrapper>()), m_volumes(volumes) {
    if (!m_volumes)
        m_volumes = make<CVolumeManager>();
}

bool CWmiVolumeManager::lookUp(const String& drive, SMountEntry& entry, SDeviceFacts* facts) {
    std::string text = trimSpaces(utf8Of(drive));
    if (text.empty()) {
        m_wmi->setLastResult(kInvalidArg);
        return false;
    }
    try {
        if (!m_volumes->findMount(text, entry)) {
            m_wmi->setLastResult(kNotFound);
            return false;
        }
    } catch (const CException&) {
        m_wmi->setLastResult(kNotFound);
        return false;
    }
    if (facts)
        m_volumes->readFacts(entry, *facts);
    m_wmi->setLastResult(0);
    return true;
}

String CWmiVolumeManager::getVolumeLabel(const String& drive) {
    SMountEntry entry;
    SDeviceFacts facts;
    if (lookUp(drive, entry, &facts) && !facts.label.empty())
        return stringOfUtf8(facts.label);
    return stringOfUtf8(trimSpaces(utf8Of(drive)));
}

int64_t CWmiVolumeManager::getAvailableSpace(const String& drive) {
    SMountEntry entry;
    if (!lookUp(drive, entry, nullptr))
        return -1;
    int64_t free = -1;
    try {
        m_volumes->getAvailableSpace(stringOfUtf8(entry.target), nullptr, &free);
    } catch (const CException&) {
        return -1;
    }
    return free;
}

String CWmiVolumeManager::getSerialNumber(const String& drive) {
    SMountEntry entry;
    SDeviceFacts facts;
    if (!lookUp(drive, entry, &facts))
        return String(u"");
    std::string serial;
    for (char c : facts.uuid)
        if (c != '-')
            serial.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    if (serial.empty())
        serial = facts.serial;
    return stringOfUtf8(serial);
}

String CWmiVolumeManager::getSerialNumberDecimal(const String& drive) {
    std::string serial = utf8Of(getSerialNumber(drive));
    if (serial.empty())
        return String(u"");
    // Windows serials are 32-bit; a longer UUID has no decimal form here.
    int64_t value = 0;
    auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value, 16);
    if (error != std::errc() || end != serial.data() + serial.size())
        return String(u"");
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    return stringOfUtf8(std::string(digits, written.ptr));
}

int32_t CWmiVolumeManager::getDriveType(const String& drive) {
    SMountEntry entry;
    SDeviceFacts facts;
    if (!lookUp(drive, entry, &facts))
        return 0;
    int32_t type = 0;
    try {
        type = m_volumes->getDriveType(stringOfUtf8(entry.target));
    } catch (const CException&) {
        return 0;
    }
    if (type == eDriveFixed && facts.bus == "usb")
        return 7;
    return type;
}

int32_t CWmiVolumeManager::getLastResult() {
    return m_wmi->getLastResult();
}

} // namespace tessel::win32
