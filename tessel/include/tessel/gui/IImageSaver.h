#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::gui {

// Writes images to files or streams.
class IImageSaver : public virtual IBase {};

} // namespace tessel::gui

