#include "tessel/gui/CImageScanConverterManager.h"

#include "tessel/CArray.h"

namespace tessel::gui {

CImageScanConverterManager::CImageScanConverterManager() : m_factories(make<CArray>(10)) {}

void CImageScanConverterManager::addFactory(IImageScanConverterFactory* factory) {
    m_factories->add(factory);
}

} // namespace tessel::gui
