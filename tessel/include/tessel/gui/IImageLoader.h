#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/IInStream.h"
#include "tessel/IURI.h"
#include "tessel/IValueList.h"
#include "tessel/P.h"
#include "tessel/gui/IImage.h"

namespace tessel::gui {

// Reads pictures. Options are named loader options or none; the flag is passed through.
class IImageLoader : public virtual IBase {
public:
    // None when this loader cannot read the data.
    virtual P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) = 0;
    // CFileFormatNotSupportedError where tryLoad gives none.
    virtual P<IImage> load(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IImage> load(const IURI& uri, IValueList* options, bool flag) = 0;
    // The extensions read, each with its leading dot (".gif"), as IString items.
    virtual P<IConstEnum> getExtensions() = 0;
};

} // namespace tessel::gui
