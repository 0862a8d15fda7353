#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::gui {

// Converts image scans between pixel formats.
class IImageScanConverterFactory : public virtual IBase {};

} // namespace tessel::gui

