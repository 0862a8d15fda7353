#pragma once

#include "IWin32AudioDevice.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"

namespace tessel::media::win32 {

// The process's audio system over PortAudio: it starts and stops PortAudio, lists the
// input and output devices lazily and picks the defaults.
class CSystem : public CObject, public virtual IWin32System {
public:
    // CPortaudioException when PortAudio does not start.
    CSystem();
    ~CSystem() override;

    void refresh() override;
    P<IArray> getAudioInDevices() override;
    P<IArray> getAudioOutDevices() override;
    P<IAudioInDevice> getDefaultAudioInDevice() override;
    P<IAudioInDevice> getDefaultLoopbackDevice() override;
    P<IAudioOutDevice> getDefaultAudioOutDevice(bool useNullDevice) override;

private:
    P<IAudioInDevice> getDefaultInDevice(bool loopback);

    P<CArray> m_inDevices;
    P<CArray> m_outDevices;
};

} // namespace tessel::media::win32
