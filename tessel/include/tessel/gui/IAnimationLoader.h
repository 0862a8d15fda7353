#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/IInStream.h"
#include "tessel/IURI.h"
#include "tessel/IValueList.h"
#include "tessel/P.h"
#include "tessel/gui/IAnimation.h"

namespace tessel::gui {

// Reads animations; the operations mean what they mean for IImageLoader.
class IAnimationLoader : public virtual IBase {
public:
    virtual P<IAnimation> tryLoad(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> tryLoad(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> load(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IAnimation> load(const IURI& uri, IValueList* options, bool flag) = 0;
    virtual P<IConstEnum> getExtensions() = 0;
};

} // namespace tessel::gui
