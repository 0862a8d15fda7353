#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageLoader.h"

namespace tessel::gui::format::svg {

// Rasterises SVG drawings through librsvg and cairo into 32-bit R, G, B, A pixels. The
// load options "width" and "height" give the box the drawing is fitted into, keeping its
// proportions; without them (or at 0 or less) the drawing keeps its own size in pixels
// at 96 dpi. A drawing without shapes raises CError "could not parse svg image".
class CSvgLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> load(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getExtensions() override;
};

} // namespace tessel::gui::format::svg
