#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IImageScanConverterManager.h"

namespace tessel::gui {

class CImageScanConverterManager : public CObject, public virtual IImageScanConverterManager {
public:
    CImageScanConverterManager();

    void addFactory(IImageScanConverterFactory* factory) override;
    void removeFactory(IImageScanConverterFactory* factory) override;
    P<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat* target) override;
    // CImageConversionError "... (No suitable converter could be created from '<source>' to '<target>'.)"
    P<IImageScan> createConverter(IImageScan* source, IPixelFormat* target) override;

    // The registered factories, oldest first.
    IArray* getFactories() const { return m_factories; }

private:
    P<IArray> m_factories;
};

} // namespace tessel::gui
