#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IImageScanConverterManager.h"

namespace tessel::gui {

class CImageScanConverterManager : public CObject, public virtual IImageScanConverterManager {
public:
    CImageScanConverterManager();

    void addFactory(IImageScanConverterFactory* factory) override;

    // The registered factories, oldest first.
    IArray* getFactories() const { return m_factories; }

private:
    P<IArray> m_factories;
};

} // namespace tessel::gui
