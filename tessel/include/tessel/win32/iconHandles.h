#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Icon and menu handles. Linux has no icon handles, so the layer keeps a process-wide
// table: a handle is a number that keys one icon's pixels there. 0 is no handle.
namespace tessel::win32 {

using HICON = int64_t;
using HMENU = int64_t;

// The pixels of an icon: width × height × 4 bytes in the order red, green, blue, alpha,
// rows from top to bottom.
struct SIconImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Puts the image into the table under a new handle. An image whose pixels do not match
// its size raises CInvalidArgError.
HICON createIcon(SIconImage image);
// Removes the icon; false when the handle names none.
bool destroyIcon(HICON icon);
// The icon's pixels, or null when the handle names none.
std::shared_ptr<const SIconImage> getIconImage(HICON icon);

} // namespace tessel::win32
