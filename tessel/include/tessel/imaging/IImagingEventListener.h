#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::imaging {

class IImagingDevice;

// Told when a portable device comes or goes.
class IImagingEventListener : public virtual IBase {
public:
    virtual void onDeviceConnected(const P<IImagingDevice>& device) = 0;
    virtual void onDeviceDisconnected(const P<IImagingDevice>& device) = 0;
};

} // namespace tessel::imaging
