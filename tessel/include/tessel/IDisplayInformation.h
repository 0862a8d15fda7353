#pragma once

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/IDisplaySetting.h"
#include "tessel/P.h"
#include "tessel/IString.h"
#include "tessel/String.h"

namespace tessel {

// One display attached to the desktop.
class IDisplayInformation : public virtual IBase {
public:
    virtual String getName() = 0;
    // The current setting's position followed by its size.
    virtual void getBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual P<IDisplaySetting> getCurrentSetting() = 0;
    // Every mode the display offers, as IDisplaySetting objects.
    virtual P<IArray> getSettings() = 0;
};

} // namespace tessel
