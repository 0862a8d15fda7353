#pragma once

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/media/IAudioDevice.h"

namespace tessel::media {

// The audio devices of the machine.
class ISystem : public virtual IBase {
public:
    // Forgets both device lists and restarts the sound layer; the next request lists anew.
    virtual void refresh() = 0;
    // The list objects themselves (of IAudioInDevice and IAudioOutDevice).
    virtual P<IArray> getAudioInDevices() = 0;
    virtual P<IArray> getAudioOutDevices() = 0;
    // The default input that is not a loopback device, or null.
    virtual P<IAudioInDevice> getDefaultAudioInDevice() = 0;
    virtual P<IAudioInDevice> getDefaultLoopbackDevice() = 0;
    // Without a default device: a silent device of 44100 Hz, 2 channels, 2 bytes per
    // sample when `useNullDevice`, else null.
    virtual P<IAudioOutDevice> getDefaultAudioOutDevice(bool useNullDevice) = 0;
};

} // namespace tessel::media

namespace tessel {

P<media::ISystem>& getMediaSystem();

} // namespace tessel
