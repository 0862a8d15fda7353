#pragma once

#include "kilnsrc/kilnText.h"
#include "tessel/P.h"
#include "tessel/gui/IRGBAImage.h"

namespace kiln {

// A skin image file (PNG, JNG or SVG) as an RGBA image; null when the file is missing or
// cannot be read. Each call gives an image of its own. No flags are defined yet.
tessel::P<tessel::gui::IRGBAImage> loadSkinImage(const CString& path, int flags = 0);

// The path itself when that file exists, otherwise the first existing variant of it with
// the extension ".jng", ".png" or ".svg" in place of its own; the path unchanged when none
// exists.
CString resolveImageFile(const CString& path);

} // namespace kiln
