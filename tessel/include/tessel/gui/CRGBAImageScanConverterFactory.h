#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageScanConverterFactory.h"

namespace tessel::gui {

// Converts scans to and from the RGBA pixel formats.
class CRGBAImageScanConverterFactory : public CObject, public virtual IImageScanConverterFactory {};

} // namespace tessel::gui
