#include "CAudioOutDevice.h"

#include "CAudioFormatHelper.h"
#include "CPortaudioException.h"

#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/CVolumeHelper.h"
#include "tessel/stringConv.h"

#include <cstring>

namespace tessel::media::win32 {

CAudioOutDevice::CAudioOutDevice(const PaDeviceInfo* info, PaDeviceIndex index)
    : m_name(fromUTF8(info->name ? info->name : "")), m_hostApi(CAudioFormatHelper::getHostApiKind(info)),
      m_info(info), m_index(index), m_stateLock(createMutex()), m_dataLock(createMutex()),
      m_memoryManager(make<CMemoryManager>(30)), m_buffer(make<CBufferedIOStream>(m_memoryManager.get())),
      m_supportedFormats(make<CArray>(10)) {
    const PaHostApiInfo* hostInfo = getPortAudio().getHostApiInfo(info->hostApi);
    if (!hostInfo)
        throw CMediaException(u"Could not retrieve host info");
    m_isDefault = index == hostInfo->defaultOutputDevice;
}

CAudioOutDevice::~CAudioOutDevice() {
    if (m_stream) {
        IPortAudio& portAudio = getPortAudio();
        portAudio.abortStream(m_stream);
        portAudio.closeStream(m_stream);
        m_stream = nullptr;
    }
}

String CAudioOutDevice::getName() {
    return m_name;
}

int32_t CAudioOutDevice::getDeviceIndex() {
    return m_index;
}

P<IArray> CAudioOutDevice::getSupportedFormats() {
    if (m_supportedFormats->getSize() == 0)
        m_supportedFormats = CAudioFormatHelper::getSupportedOutputFormats(m_info, m_index);
    return m_supportedFormats;
}

P<CAudioFormat> CAudioOutDevice::getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) {
    P<IArray> formats = getSupportedFormats();
    return CAudioFormatHelper::getBestFormat(formats.get(), sampleRate, bytesPerSample, channels);
}

P<CAudioFormat> CAudioOutDevice::getFormat() {
    CMutexLock lock(m_stateLock);
    return m_format;
}

bool CAudioOutDevice::isDefault() {
    return m_isDefault;
}

void CAudioOutDevice::open(CAudioFormat* format) {
    CMutexLock lock(m_stateLock);
    if (isOpen())
        return;
    PaStreamParameters output{};
    output.device = m_index;
    output.channelCount = format->getChannels();
    output.sampleFormat = CAudioFormatHelper::getSampleFormat(format->getBits());
    m_format = format;
    m_callbackFormat = format;
    output.suggestedLatency = m_info->defaultLowOutputLatency;
    output.hostApiSpecificStreamInfo = nullptr;
    m_bytesPerFrame = format->getChannels() * format->getBytesPerSample();
    PaStream* stream = nullptr;
    checkPaError(getPortAudio().openStream(&stream, nullptr, &output, format->getSampleRate(),
                                           paFramesPerBufferUnspecified, paClipOff, &playCallback, this));
    m_stream = stream;
    m_open = true;
}

void CAudioOutDevice::close() {
    CMutexLock lock(m_stateLock);
    if (!m_open)
        return;
    if (m_state == AUDIO_DEVICE_RUNNING)
        stop();
    if (m_stream) {
        checkPaError(getPortAudio().closeStream(m_stream));
        m_stream = nullptr;
    }
    m_callbackFormat = nullptr;
    m_format = nullptr;
    m_open = false;
}

bool CAudioOutDevice::isOpen() {
    return m_stream && m_open;
}

AudioDeviceState CAudioOutDevice::getState() {
    return AudioDeviceState(m_state.load());
}

double CAudioOutDevice::getPosition() {
    CMutexLock lock(m_stateLock);
    if (!m_format)
        return 0.0;
    double position = m_pauseOffset;
    if (m_state == AUDIO_DEVICE_RUNNING && m_stream)
        position += getPortAudio().getStreamTime(m_stream) - m_startTime;
    return position - double(m_silentFrames.load()) / m_format->getSampleRate();
}

double CAudioOutDevice::getVolume() {
    return m_volume;
}

void CAudioOutDevice::setVolume(double volume) {
    m_volume = volume;
}

AudioHostApi CAudioOutDevice::getHostApi() {
    return m_hostApi;
}

void CAudioOutDevice::play() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_RUNNING || !m_stream)
        return;
    IPortAudio& portAudio = getPortAudio();
    m_silentFrames = 0;
    m_startTime = portAudio.getStreamTime(m_stream);
    m_state = AUDIO_DEVICE_RUNNING;
    checkPaError(portAudio.startStream(m_stream));
}

void CAudioOutDevice::stop() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_STOPPED)
        return;
    m_pauseOffset = 0.0;
    if (m_state == AUDIO_DEVICE_RUNNING)
        checkPaError(getPortAudio().stopStream(m_stream));
    m_state = AUDIO_DEVICE_STOPPED;
    CMutexLock dataLock(m_dataLock);
    m_buffer->clear();
}

void CAudioOutDevice::pause() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_PAUSED)
        return;
    m_pauseOffset = getPosition();
    m_state = AUDIO_DEVICE_PAUSED;
    // The offset already leaves the silence out; counting it again would move the
    // position back while paused.
    m_silentFrames = 0;
    const PaError result = getPortAudio().abortStream(m_stream);
    if (result != paNoError && result != paStreamIsStopped)
        throw CPortaudioException(result);
}

int64_t CAudioOutDevice::getBufferedSize() {
    CMutexLock lock(m_dataLock);
    return m_buffer->getSize();
}

void CAudioOutDevice::write(const void* data, int32_t size) {
    if (size <= 0)
        return;
    CMutexLock lock(m_dataLock);
    m_buffer->write(data, size);
}

String CAudioOutDevice::toString() {
    String text = CStringFormat(u"ID: %d - %s (Max. channels: %d API: %s)")
                      .pushInt(m_index)
                      .pushString(m_name)
                      .pushInt(m_info->maxOutputChannels)
                      .pushString(getHostApiName(m_hostApi))
                      .getString();
    if (m_isDefault)
        text.append(u" [DEFAULT]");
    return text;
}

int CAudioOutDevice::playCallback(const void*, void* output, unsigned long frameCount,
                                  const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    return static_cast<CAudioOutDevice*>(userData)->fill(output, frameCount);
}

int CAudioOutDevice::fill(void* output, unsigned long frameCount) {
    CMutexLock lock(m_dataLock);
    const int32_t bytesPerFrame = m_bytesPerFrame;
    const auto size = int32_t(frameCount * uint32_t(bytesPerFrame));
    std::memset(output, 0, size_t(size));
    if (m_state != AUDIO_DEVICE_RUNNING || bytesPerFrame <= 0)
        return paContinue;
    if (m_buffer->getSize() == 0) {
        m_silentFrames += int64_t(frameCount);
        return paContinue;
    }
    const int32_t read = m_buffer->read(output, size);
    const int32_t got = read > 0 ? read : 0;
    if (got < size)
        m_silentFrames += (size - got) / bytesPerFrame;
    const double volume = m_volume;
    CAudioFormat* format = m_callbackFormat;
    if (volume != 1.0 && format && got > 0)
        CVolumeHelper::applyVolume(output, got, format, volume);
    return paContinue;
}

} // namespace tessel::media::win32
