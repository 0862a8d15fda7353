#include "CSystem.h"

#include "CAudioInDevice.h"
#include "CAudioOutDevice.h"
#include "CPortaudioException.h"
#include "CPulseLoopbackDevice.h"
#include "PortAudio.h"

#include "tessel/media/CMediaException.h"
#include "tessel/media/CNullAudioOutDevice.h"

namespace tessel::media::win32 {

namespace {

template <class Device> void enumerate(CArray* list, bool input) {
    IPortAudio& portAudio = getPortAudio();
    const PaDeviceIndex count = portAudio.getDeviceCount();
    if (count == -1)
        return;
    if (count < 0)
        throw CPortaudioException(count);
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = portAudio.getDeviceInfo(index);
        if (!info || (input ? info->maxInputChannels : info->maxOutputChannels) <= 0)
            continue;
        try {
            list->add(make<Device>(info, index).get());
        } catch (const CMediaException&) {
            // A device of another host API, or without its host API's information.
        }
    }
}

bool hasFormats(IAudioDevice* device) {
    return device->getSupportedFormats()->getSize() > 0;
}

} // namespace

CSystem::CSystem() : m_inDevices(make<CArray>(10)), m_outDevices(make<CArray>(10)) {
    checkPaError(getPortAudio().initialize());
}

CSystem::~CSystem() {
    m_inDevices->clear();
    m_outDevices->clear();
    // A destructor cannot raise: a failing terminate is ignored.
    getPortAudio().terminate();
}

void CSystem::refresh() {
    m_inDevices->clear();
    m_outDevices->clear();
    IPortAudio& portAudio = getPortAudio();
    checkPaError(portAudio.terminate());
    checkPaError(portAudio.initialize());
}

P<IArray> CSystem::getAudioInDevices() {
    if (m_inDevices->getSize() == 0) {
        enumerate<CAudioInDevice>(m_inDevices.get(), true);
        // PortAudio has no loopback devices: the sound server's monitors are.
        for (const PulseMonitor& monitor : listPulseMonitors())
            m_inDevices->add(make<CPulseLoopbackDevice>(monitor).get());
    }
    return m_inDevices;
}

P<IArray> CSystem::getAudioOutDevices() {
    if (m_outDevices->getSize() == 0)
        enumerate<CAudioOutDevice>(m_outDevices.get(), false);
    return m_outDevices;
}

P<IAudioInDevice> CSystem::getDefaultInDevice(bool loopback) {
    P<IArray> devices = getAudioInDevices();
    P<IAudioInDevice> result;
    for (int32_t i = 0; i < devices->getSize(); ++i) {
        auto* device = dynamic_cast<IAudioInDevice*>(devices->get(i));
        if (device && device->isDefault() && hasFormats(device) && device->isLoopback() == loopback)
            result = device;
    }
    return result;
}

P<IAudioInDevice> CSystem::getDefaultAudioInDevice() {
    return getDefaultInDevice(false);
}

P<IAudioInDevice> CSystem::getDefaultLoopbackDevice() {
    return getDefaultInDevice(true);
}

P<IAudioOutDevice> CSystem::getDefaultAudioOutDevice(bool useNullDevice) {
    P<IArray> devices = getAudioOutDevices();
    for (int32_t i = 0; i < devices->getSize(); ++i) {
        auto* device = dynamic_cast<IAudioOutDevice*>(devices->get(i));
        if (device && device->isDefault() && hasFormats(device))
            return P<IAudioOutDevice>(device);
    }
    if (!useNullDevice)
        return nullptr;
    return createNullAudioOutDevice(44100, 2, 2);
}

} // namespace tessel::media::win32
