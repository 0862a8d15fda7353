#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageSaver.h"

namespace tessel::gui {

// Writes bitmap (BMP) files.
class CBitmapImageSaver : public CObject, public virtual IImageSaver {};

} // namespace tessel::gui
