#pragma once

#include "tessel/P.h"
#include "tessel/gui/IImageScanConverterFactory.h"

namespace tessel::gui {

// Holds the scan-converter factories of the process.
class IImageScanConverterManager : public virtual IBase {
public:
    // The manager keeps a reference to the factory.
    virtual void addFactory(IImageScanConverterFactory* factory) = 0;
};

} // namespace tessel::gui

namespace tessel {

P<gui::IImageScanConverterManager>& getImageScanConverterManager();

} // namespace tessel
