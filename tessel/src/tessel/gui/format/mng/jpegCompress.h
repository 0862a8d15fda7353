#pragma once

#include <cstdint>
#include <vector>

namespace tessel::gui::format::mng {

// One complete baseline JPEG stream of `components` (1 grey, 3 RGB) bytes per pixel,
// rows top first, written by libjpeg with its default tables at the quality. False when
// libjpeg reports a fatal error.
bool jpegCompress(const uint8_t* pixels, int32_t width, int32_t height, int components, int quality,
                  std::vector<uint8_t>& out);

} // namespace tessel::gui::format::mng
