#pragma once

#include "tessel/CRect.h"
#include "tessel/P.h"
#include "tessel/gui/CSize.h"
#include "tessel/gui/IImageScan.h"
#include "tessel/gui/IPixelFormat.h"

namespace tessel::gui {

class IImageScanConverterFactory;

// A picture.
class IImage : public virtual IBase {
public:
    virtual CSize getSize() = 0;
    // The stored flag; no pixel is examined.
    virtual bool isOpaque() = 0;
    virtual P<IPixelFormat> getPixelFormat() = 0;
    // The rows of the rectangle (the whole picture for none) in the target format; none
    // when no converter can be made. The factory, or the process-wide converter manager
    // for none, makes converters. The flag is not used.
    virtual P<IImageScan> tryCreateScan(IPixelFormat* target, const CRect* rect, bool flag,
                                        IImageScanConverterFactory* factory) = 0;
    // As tryCreateScan; CImageConversionError instead of none.
    virtual P<IImageScan> createScan(IPixelFormat* target, const CRect* rect, bool flag,
                                     IImageScanConverterFactory* factory) = 0;
    // An object that keeps borrowed pixel memory alive; only held and returned.
    virtual void setPixelOwner(IBase* owner) = 0;
    virtual P<IBase> getPixelOwner() = 0;
    // A further object its users may attach; only held and returned.
    virtual void setAttachment(IBase* attachment) = 0;
    virtual P<IBase> getAttachment() = 0;
};

} // namespace tessel::gui
