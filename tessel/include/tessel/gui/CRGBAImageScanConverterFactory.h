#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageScanConverterFactory.h"

namespace tessel::gui {

// Converts scans between RGBA pixel formats, also between equal ones.
class CRGBAImageScanConverterFactory : public CObject, public virtual IImageScanConverterFactory {
public:
    P<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat* target) override;
    // CImageConversionError "... (Cannot convert from '<source>' to '<target>'.)"
    P<IImageScan> createConverter(IImageScan* source, IPixelFormat* target) override;
};

} // namespace tessel::gui
