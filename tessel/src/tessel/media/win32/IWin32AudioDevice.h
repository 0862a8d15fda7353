#pragma once

#include "tessel/media/IAudioDevice.h"
#include "tessel/media/ISystem.h"

namespace tessel::media::win32 {

class IWin32AudioDevice : public virtual IAudioDevice {
public:
    virtual AudioHostApi getHostApi() = 0;
};

class IWin32System : public virtual ISystem {};

} // namespace tessel::media::win32
