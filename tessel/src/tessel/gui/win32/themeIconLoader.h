#pragma once

#include "tessel/win32/iconHandles.h"

#include <string>

namespace tessel::gui::win32 {

// Draws an icon of the desktop's icon theme through wxArtProvider, for the system icon
// list. False when the theme has no icon of the name, or when no wx GUI is running.
bool loadThemeIcon(const std::string& name, int32_t size, tessel::win32::SIconImage& image);

} // namespace tessel::gui::win32
