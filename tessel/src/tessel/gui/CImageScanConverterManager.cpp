#include "tessel/gui/CImageScanConverterManager.h"

#include "tessel/CArray.h"
#include "tessel/cast.h"
#include "tessel/gui/CImageConversionError.h"

namespace tessel::gui {

namespace {

String formatText(IBase* format) {
    return format ? format->toString() : String(u"");
}

} // namespace

CImageScanConverterManager::CImageScanConverterManager() : m_factories(make<CArray>(10)) {}

void CImageScanConverterManager::addFactory(IImageScanConverterFactory* factory) {
    m_factories->add(factory);
}

void CImageScanConverterManager::removeFactory(IImageScanConverterFactory* factory) {
    m_factories->remove(factory);
}

P<IImageScan> CImageScanConverterManager::tryCreateConverter(IImageScan* source, IPixelFormat* target) {
    for (int32_t i = m_factories->getSize() - 1; i >= 0; --i) {
        auto* factory = queryCast<IImageScanConverterFactory>(m_factories->get(i));
        if (!factory)
            continue;
        if (P<IImageScan> converter = factory->tryCreateConverter(source, target))
            return converter;
    }
    return nullptr;
}

P<IImageScan> CImageScanConverterManager::createConverter(IImageScan* source, IPixelFormat* target) {
    if (P<IImageScan> converter = tryCreateConverter(source, target))
        return converter;
    String details(u"No suitable converter could be created from '");
    details.append(formatText(source ? source->getPixelFormat().get() : nullptr)).append(u"' to '");
    details.append(formatText(target)).append(u"'.");
    throw CImageConversionError(details);
}

P<IImageScanConverterManager> getScanConverterManager() {
    return getImageScanConverterManager();
}

P<IImageScan> convertScan(IImageScan* source, IPixelFormat* target) {
    return getScanConverterManager()->createConverter(source, target);
}

} // namespace tessel::gui
