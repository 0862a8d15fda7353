#pragma once

#include "tessel/CObject.h"
#include "tessel/gui/IImageLoader.h"

namespace tessel::gui::format::jpg {

// Reads JPEG files through libjpeg into 24-bit pixels (red at bit 0, green at 8, blue at
// 16, no alpha); CMYK becomes RGB and greyscale R = G = B. A seekable stream that does
// not start with FF D8 gives none; fatal libjpeg errors raise CFileCorruptedError.
class CJPGLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> load(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getExtensions() override;
};

} // namespace tessel::gui::format::jpg
