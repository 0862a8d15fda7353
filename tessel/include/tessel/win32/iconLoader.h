#pragma once

#include "tessel/win32/iconHandles.h"

#include <cstdint>
#include <string>

namespace tessel {
class IURI;
}

// Loading the icons and menus that URIs name. Schemes compare without regard to case.
// "winHandle:/<n>" carries a handle of the icon table; "winModRes" names a resource of a
// loaded module, which Linux programs do not have; any other URI is an image file.
namespace tessel::win32 {

// Load flags; accepted for the callers' sake, they change nothing here.
constexpr uint32_t LR_LOADFROMFILE = 0x10;
constexpr uint32_t LR_SHARED = 0x8000;

// The system's icon sizes.
constexpr int32_t SM_CXICON = 32;
constexpr int32_t SM_CYICON = 32;
constexpr int32_t SM_CXSMICON = 16;
constexpr int32_t SM_CYSMICON = 16;

// The icon's handle, or 0. A "winHandle" URI made by makeIconHandleURI hands its icon
// over, so the caller owns it from then on; a path that is not a decimal number raises
// CParseError "Error parsing integer.". "winModRes": a host that is not a decimal number
// raises CParseError, an empty resource name gives 0, and any other raises
// CURITypeNotSupportedError. Other URIs: the local file, read by the registered decoder
// at the asked size (0 keeps the file's); not a local file or no image: 0.
HICON loadIcon(const IURI& uri, int32_t width, int32_t height, uint32_t flags);
HICON loadLargeIcon(const IURI& uri, uint32_t flags);
HICON loadSmallIcon(const IURI& uri, uint32_t flags);

// "winHandle": the number in the path; "winModRes" as for icons; others 0.
HMENU loadMenu(const IURI& uri);

// Reads an image file (UTF-8 path) scaled to width × height; width or height 0 keeps the
// file's own size. False when the file cannot be read as an image.
using IconFileDecoder = bool (*)(const std::string& path, int32_t width, int32_t height, SIconImage& image);
// Image files are decoded by an area that links an image library (the gui area's
// registerServices installs one); until then loading an icon file raises
// CMethodNotImplementedError.
void setIconFileDecoder(IconFileDecoder decoder);

} // namespace tessel::win32
