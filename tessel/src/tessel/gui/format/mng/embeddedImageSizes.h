#pragma once

#include <cstddef>
#include <cstdint>

namespace tessel::gui::format::mng {

// Checks the picture sizes that a PNG, JNG or MNG file declares before libmng sees it:
// every header (IHDR, JHDR, BASI) must fit the image size bound, and inside an MNG also
// the frame its MHDR gives. libmng allocates each embedded image at its declared size,
// so a small file could otherwise make it touch gigabytes.
// Throws the library's error for a picture that is too large; damage elsewhere is left
// to libmng.
void checkEmbeddedImageSizes(const uint8_t* data, size_t size);

} // namespace tessel::gui::format::mng
