#include "tessel/imaging/win32/util.h"

#include "tessel/CURI.h"
#include "tessel/imaging/CImagingError.h"
#include "tessel/imaging/win32/CWpdImagingDevice.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstdio>

namespace tessel::imaging::win32 {

namespace {
constexpr const char16_t* kUnit = u"tessel/src/tessel/imaging/win32/CImaging";
}

std::u16string toU16(const String& text) {
    if (!text.get() || text->isNull())
        return {};
    String utf16 = toUTF16(text);
    return std::u16string(reinterpret_cast<const char16_t*>(utf16->getData()), size_t(utf16->getByteLength()) / 2);
}

String fromU16(const std::u16string& text) { return fromWChar(text.c_str(), int32_t(text.size())); }

std::u16string makeUsbDeviceId(uint16_t vendorId, uint16_t productId, const std::string& serial) {
    char head[32];
    std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x#", vendorId, productId);
    std::string text = head;
    text += serial.empty() ? std::string("0") : serial;
    text += "#{6ac27878-a6fa-4155-ba85-f98f491d4f33}";
    return toU16(fromUTF8(text.c_str(), int32_t(text.size())));
}

void checkHResult(int32_t line, const char16_t* file, int32_t hresult, const char16_t* message) {
    if (hresult != kSOk)
        throw CWpdImagingError(String(message), String(u"CWpdImagingError"), hresult, line, String(file));
}

P<IURI> makeWpdUri(const std::u16string& path, const std::u16string& deviceId) {
    // A path without its leading "/" cannot follow an authority.
    const bool rooted = path.empty() || path.front() == u'/';
    return make<CURI>(String(u"wpd"), fromU16(path.empty() ? std::u16string(u"/") : path),
                      rooted ? String(u"") : String(), String(), String(), String(), fromU16(deviceId));
}

std::u16string getDeviceId(const IURI& uri) { return uri.hasFragment() ? toU16(uri.getFragment()) : std::u16string(); }

std::u16string getDecodedPath(const IURI& uri) { return uri.hasPath() ? toU16(uri.getPath()) : std::u16string(); }

std::vector<std::u16string> splitPath(const std::u16string& path) {
    std::vector<std::u16string> elements;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos)
            end = path.size();
        if (end > start)
            elements.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return elements;
}

std::u16string lastPathElement(const IURI& uri) {
    std::vector<std::u16string> elements = splitPath(getDecodedPath(uri));
    return elements.empty() ? std::u16string() : elements.back();
}

std::u16string joinPath(const std::vector<std::u16string>& elements, const std::u16string& modelPath) {
    std::u16string path;
    if (!modelPath.empty() && modelPath.front() == u'/')
        path += u'/';
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            path += u'/';
        path += elements[i];
    }
    if (!elements.empty() && !modelPath.empty() && modelPath.back() == u'/')
        path += u'/';
    return path;
}

std::u16string getObjectName(const std::u16string& objectId, IWpdConnection* connection) {
    if (objectId.empty() || objectId == u"/" || !connection)
        return objectId;
    SWpdObjectValues values;
    if (connection->getValues(objectId, values) != kSOk)
        return objectId;
    if (values.originalFileName && !values.originalFileName->empty())
        return *values.originalFileName;
    if (values.name && !values.name->empty())
        return *values.name;
    return objectId;
}

namespace {
bool isDriveRoot(const std::u16string& text) { return text.size() == 3 && text.compare(1, 2, u":\\") == 0; }
} // namespace

bool isStorageDevice(IWpdBackend& backend, CWpdImagingDevice& device) {
    const std::u16string id = toU16(device.getId());
    if (id.find(u"STORAGE") != std::u16string::npos &&
        (id.find(u"VOLUME") != std::u16string::npos || id.find(u"RemovableMedia") != std::u16string::npos))
        return true;
    if (isDriveRoot(toU16(device.getName())))
        return true;
    try {
        P<IWpdConnection> connection;
        checkHResult(__LINE__, kUnit, backend.openDevice(id, connection), u"could not open device");
        std::vector<std::u16string> children;
        checkHResult(__LINE__, kUnit, connection->enumObjects(kRootObjectId, children),
                     u"could not create device root content enum");
        return children.size() == 1 && isDriveRoot(children.front());
    } catch (const CWpdImagingError&) {
        return false;
    }
}

std::vector<std::u16string> enumerateDeviceIds(IWpdBackend& backend) {
    std::vector<std::u16string> ids;
    checkHResult(__LINE__, kUnit, backend.enumerateDeviceIds(ids), u"error fetching device count from device manager");
    return ids;
}

} // namespace tessel::imaging::win32
