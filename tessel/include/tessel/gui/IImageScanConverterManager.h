#pragma once

#include "tessel/P.h"
#include "tessel/gui/IImageScanConverterFactory.h"

namespace tessel::gui {

// Holds the scan-converter factories of the process and asks them, the last added first.
class IImageScanConverterManager : public virtual IImageScanConverterFactory {
public:
    // The manager keeps a reference to the factory.
    virtual void addFactory(IImageScanConverterFactory* factory) = 0;
    // Removes the first entry of the factory.
    virtual void removeFactory(IImageScanConverterFactory* factory) = 0;
};

// The process-wide manager, and its createConverter.
P<IImageScanConverterManager> getScanConverterManager();
P<IImageScan> convertScan(IImageScan* source, IPixelFormat* target);

} // namespace tessel::gui

namespace tessel {

P<gui::IImageScanConverterManager>& getImageScanConverterManager();

} // namespace tessel
