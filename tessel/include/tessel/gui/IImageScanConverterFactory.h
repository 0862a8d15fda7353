#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/gui/IImageScan.h"
#include "tessel/gui/IPixelFormat.h"

namespace tessel::gui {

// Converts image scans between pixel formats.
class IImageScanConverterFactory : public virtual IBase {
public:
    // A scan of the source's rows in the target format, or none.
    virtual P<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat* target) = 0;
    // As tryCreateConverter; CImageConversionError instead of none.
    virtual P<IImageScan> createConverter(IImageScan* source, IPixelFormat* target) = 0;
};

} // namespace tessel::gui
