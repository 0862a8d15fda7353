#include "tessel/gui/CRGBAImageScanConverterFactory.h"

#include "tessel/cast.h"
#include "tessel/gui/CImageConversionError.h"
#include "tessel/gui/CRGBAImageScanConverter.h"

namespace tessel::gui {

P<IImageScan> CRGBAImageScanConverterFactory::tryCreateConverter(IImageScan* source, IPixelFormat* target) {
    const IRGBAPixelFormat* to = queryCast<IRGBAPixelFormat>(target);
    if (!to || !source)
        return nullptr;
    P<IPixelFormat> from = source->getPixelFormat();
    if (!queryCast<IRGBAPixelFormat>(from.get()))
        return nullptr;
    return make<CRGBAImageScanConverter>(source, *to);
}

P<IImageScan> CRGBAImageScanConverterFactory::createConverter(IImageScan* source, IPixelFormat* target) {
    if (P<IImageScan> converter = tryCreateConverter(source, target))
        return converter;
    P<IPixelFormat> from = source ? source->getPixelFormat() : nullptr;
    String details(u"Cannot convert from '");
    details.append(from ? from->toString() : String(u"")).append(u"' to '");
    details.append(target ? target->toString() : String(u"")).append(u"'.");
    throw CImageConversionError(details);
}

} // namespace tessel::gui
