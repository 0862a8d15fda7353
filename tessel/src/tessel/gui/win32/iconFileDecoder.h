#pragma once

#include "tessel/win32/iconHandles.h"

#include <string>

namespace tessel::gui::win32 {

// Reads an image file through wxImage for the icon loader; the registration of the gui
// area installs it.
bool decodeIconFile(const std::string& path, int32_t width, int32_t height, tessel::win32::SIconImage& image);

} // namespace tessel::gui::win32
