#pragma once

#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/imaging/win32/IWpdBackend.h"

#include <string>
#include <vector>

namespace tessel {
class IURI;
}

namespace tessel::imaging::win32 {

class CWpdImagingDevice;

std::u16string toU16(const String& text);
String fromU16(const std::u16string& text);

// Raises CWpdImagingError (message, "CWpdImagingError", hresult, line, file) for a
// non-zero HRESULT.
void checkHResult(int32_t line, const char16_t* file, int32_t hresult, const char16_t* message);

// "wpd:///<path>#<device id>"; an empty path gives "/", a path without a leading "/"
// gives "wpd:<path>#<device id>".
P<IURI> makeWpdUri(const std::u16string& path, const std::u16string& deviceId);
// The decoded fragment.
std::u16string getDeviceId(const IURI& uri);
// The decoded path's "/"-separated elements, empty ones left out.
std::vector<std::u16string> splitPath(const std::u16string& path);
std::u16string getDecodedPath(const IURI& uri);
// The last element of the URI's path, a trailing "/" removed; empty for the root.
std::u16string lastPathElement(const IURI& uri);
// The path of the elements with the leading and trailing "/" of the model path.
std::u16string joinPath(const std::vector<std::u16string>& elements, const std::u16string& modelPath);

// The object's stored file name, else its name, else the id itself; errors give the id.
std::u16string getObjectName(const std::u16string& objectId, IWpdConnection* connection);

// Devices shown as plain drives: "STORAGE" with "VOLUME" or "RemovableMedia" in the id,
// a drive-root display name, or a device whose only root child is a drive root.
bool isStorageDevice(IWpdBackend& backend, CWpdImagingDevice& device);

std::vector<std::u16string> enumerateDeviceIds(IWpdBackend& backend);

} // namespace tessel::imaging::win32
