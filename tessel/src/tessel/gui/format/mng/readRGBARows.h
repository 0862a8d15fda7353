#pragma once

#include "tessel/gui/IImage.h"

#include <cstdint>
#include <vector>

namespace tessel::gui::format::mng {

// The image's pixels as R, G, B, A bytes, top row first, without spare bytes. False when
// the scan ends before the image's height.
bool readRGBARows(IImage* image, std::vector<uint8_t>& pixels);

} // namespace tessel::gui::format::mng
