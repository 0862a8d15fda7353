#include "tessel/media/CNullAudioOutDevice.h"

#include "tessel/CArray.h"
#include "tessel/CMutexLock.h"
#include "tessel/ITimeManager.h"
#include "tessel/media/CAudioFormat.h"

namespace tessel::media {

namespace {

int64_t now() {
    return getTimeManager()->getCurrentTimeMillis();
}

} // namespace

CNullAudioOutDevice::CNullAudioOutDevice(int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : m_sampleRate(sampleRate), m_channels(channels), m_bytesPerSample(bytesPerSample), m_lock(createMutex()) {}

String CNullAudioOutDevice::getName() {
    return u"Dummy Audio Device";
}

int32_t CNullAudioOutDevice::getDeviceIndex() {
    return 0;
}

P<IArray> CNullAudioOutDevice::getSupportedFormats() {
    P<CArray> formats = make<CArray>();
    formats->add(make<CAudioFormat>(m_sampleRate, m_bytesPerSample * 8, m_channels).get());
    return formats;
}

P<CAudioFormat> CNullAudioOutDevice::getBestFormat(int32_t, int32_t, int32_t) {
    return getFormat();
}

P<CAudioFormat> CNullAudioOutDevice::getFormat() {
    P<IArray> formats = getSupportedFormats();
    return P<CAudioFormat>(dynamic_cast<CAudioFormat*>(formats->get(0)));
}

bool CNullAudioOutDevice::isDefault() {
    return true;
}

void CNullAudioOutDevice::open(CAudioFormat*) {
    CMutexLock lock(m_lock);
    m_open = true;
    m_runningSince = 0;
    m_state = AUDIO_DEVICE_STOPPED;
}

void CNullAudioOutDevice::close() {
    CMutexLock lock(m_lock);
    m_open = false;
}

bool CNullAudioOutDevice::isOpen() {
    return m_open;
}

AudioDeviceState CNullAudioOutDevice::getState() {
    return m_open ? AUDIO_DEVICE_RUNNING : AUDIO_DEVICE_STOPPED;
}

double CNullAudioOutDevice::getPosition() {
    if (!m_open)
        return 0.0;
    switch (m_state.load()) {
    case AUDIO_DEVICE_RUNNING:
        return double(now() - m_runningSince) / 1000.0;
    case AUDIO_DEVICE_PAUSED:
        return double(m_runningSince) / 1000.0;
    default:
        return 0.0;
    }
}

double CNullAudioOutDevice::getVolume() {
    return m_volume;
}

void CNullAudioOutDevice::setVolume(double volume) {
    m_volume = volume;
}

void CNullAudioOutDevice::play() {
    CMutexLock lock(m_lock);
    if (m_state == AUDIO_DEVICE_RUNNING)
        return;
    m_lastDrain = now();
    m_runningSince = m_lastDrain;
    m_state = AUDIO_DEVICE_RUNNING;
}

void CNullAudioOutDevice::stop() {
    CMutexLock lock(m_lock);
    if (m_state == AUDIO_DEVICE_STOPPED)
        return;
    drain();
    m_runningSince = 0;
    m_pending = 0;
    m_state = AUDIO_DEVICE_STOPPED;
}

void CNullAudioOutDevice::pause() {
    CMutexLock lock(m_lock);
    if (m_state == AUDIO_DEVICE_PAUSED)
        return;
    drain();
    m_runningSince = now();
    m_state = AUDIO_DEVICE_RUNNING;
}

int64_t CNullAudioOutDevice::getBufferedSize() {
    CMutexLock lock(m_lock);
    drain();
    return m_pending;
}

void CNullAudioOutDevice::write(const void*, int32_t size) {
    CMutexLock lock(m_lock);
    m_pending += size;
}

void CNullAudioOutDevice::drain() {
    const int64_t elapsed = now() - m_lastDrain;
    m_lastDrain = now();
    const auto frames = int64_t(double(elapsed) / 1000.0 * m_sampleRate + 0.5);
    m_pending -= frames * m_bytesPerSample * m_channels;
    if (m_pending < 0)
        m_pending = 0;
}

P<IAudioOutDevice> createNullAudioOutDevice(const int32_t& sampleRate, const int32_t& channels,
                                            const int32_t& bytesPerSample) {
    return make<CNullAudioOutDevice>(sampleRate, channels, bytesPerSample);
}

} // namespace tessel::media
