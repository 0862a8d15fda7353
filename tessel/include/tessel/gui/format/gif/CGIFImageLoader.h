#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageLoader.h"

namespace tessel::gui::format::gif {

// Reads the first image of a GIF file into 32-bit R, G, B, A pixels. Only ".gif" URIs
// are read unless the load option "tessel.gui.CGIFImageLoader.ignoreExtension" is set,
// which lifts the test for streams too. Decoding errors are raised from every operation.
class CGIFImageLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> load(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getExtensions() override;

    // Decodes the stream whatever its URI.
    static P<IImage> decode(IInStream* stream);
};

} // namespace tessel::gui::format::gif
