#include "CAudioInDevice.h"

#include "CAudioFormatHelper.h"
#include "CPortaudioException.h"

#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/CVolumeHelper.h"
#include "tessel/stringConv.h"

namespace tessel::media::win32 {

namespace {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

CAudioInDevice::CAudioInDevice(const PaDeviceInfo* info, PaDeviceIndex index)
    : m_stateLock(createMutex()), m_supportedFormats(make<CArray>(10)),
      m_name(fromUTF8(info->name ? info->name : "")), m_hostApi(CAudioFormatHelper::getHostApiKind(info)),
      m_info(info), m_index(index), m_callbackLock(createMutex()), m_maxChannels(info->maxInputChannels),
      m_listeners(make<TFrailArray<IAudioInDeviceListener>>()) {
    const PaHostApiInfo* hostInfo = getPortAudio().getHostApiInfo(info->hostApi);
    if (!hostInfo)
        throw CMediaException(u"Could not retrieve host info");
    m_isDefault = index == hostInfo->defaultInputDevice;
}

CAudioInDevice::CAudioInDevice(const std::string& utf8Name, bool isDefault, int32_t maxChannels)
    : m_stateLock(createMutex()), m_supportedFormats(make<CArray>(10)), m_name(loopbackName(utf8Name)),
      m_isDefault(isDefault), m_callbackLock(createMutex()), m_isLoopback(true), m_maxChannels(maxChannels),
      m_listeners(make<TFrailArray<IAudioInDeviceListener>>()) {}

CAudioInDevice::~CAudioInDevice() {
    if (m_stream) {
        IPortAudio& portAudio = getPortAudio();
        portAudio.abortStream(m_stream);
        portAudio.closeStream(m_stream);
        m_stream = nullptr;
    }
}

String CAudioInDevice::loopbackName(const std::string& utf8Name) {
    const size_t bracket = utf8Name.find('(');
    std::string name = utf8Name;
    if (bracket == 0)
        name = "Speakers (Loopback)";
    else if (bracket != std::string::npos)
        name = trim(utf8Name.substr(0, bracket)) + " (Loopback)";
    return fromUTF8(name.c_str(), int32_t(name.size()));
}

String CAudioInDevice::getName() {
    return m_name;
}

int32_t CAudioInDevice::getDeviceIndex() {
    return m_index;
}

P<IArray> CAudioInDevice::getSupportedFormats() {
    if (m_supportedFormats->getSize() == 0 && m_info)
        m_supportedFormats = CAudioFormatHelper::getSupportedInputFormats(m_info, m_index);
    return m_supportedFormats;
}

P<CAudioFormat> CAudioInDevice::getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) {
    P<IArray> formats = getSupportedFormats();
    return CAudioFormatHelper::getBestFormat(formats.get(), sampleRate, bytesPerSample, channels);
}

P<CAudioFormat> CAudioInDevice::getFormat() {
    CMutexLock lock(m_stateLock);
    return m_format;
}

bool CAudioInDevice::isDefault() {
    return m_isDefault;
}

void CAudioInDevice::open(CAudioFormat* format) {
    CMutexLock lock(m_stateLock);
    if (isOpen())
        return;
    // A stream that a listener ended is still allocated: close it before a new one.
    if (m_stream)
        close();
    PaStreamParameters input{};
    input.device = m_index;
    input.channelCount = format->getChannels();
    input.sampleFormat = CAudioFormatHelper::getSampleFormat(format->getBits());
    input.suggestedLatency = m_info ? m_info->defaultLowInputLatency : 0.0;
    input.hostApiSpecificStreamInfo = nullptr;
    m_format = format;
    m_callbackFormat = format;
    m_bytesPerFrame = format->getChannels() * format->getBytesPerSample();
    IPortAudio& portAudio = getPortAudio();
    PaStream* stream = nullptr;
    checkPaError(portAudio.openStream(&stream, &input, nullptr, format->getSampleRate(),
                                      static_cast<unsigned long>(m_framesPerBuffer), paClipOff, &recordCallback, this));
    m_stream = stream;
    // The next open asks for buffers of a millisecond at this rate.
    m_framesPerBuffer = format->getSampleRate() / 1000;
    checkPaError(portAudio.startStream(m_stream));
}

void CAudioInDevice::close() {
    CMutexLock lock(m_stateLock);
    if (m_state != AUDIO_DEVICE_STOPPED)
        stop();
    if (!m_stream)
        return;
    IPortAudio& portAudio = getPortAudio();
    const PaError stopped = portAudio.isStreamStopped(m_stream);
    if (stopped < 0)
        throw CPortaudioException(stopped);
    if (stopped == 0) {
        const PaError result = portAudio.stopStream(m_stream);
        if (result < 0)
            throw CPortaudioException(result);
    }
    checkPaError(portAudio.closeStream(m_stream));
    m_stream = nullptr;
    m_callbackFormat = nullptr;
    m_format = nullptr;
}

bool CAudioInDevice::isOpen() {
    CMutexLock lock(m_stateLock);
    if (!m_stream)
        return false;
    const PaError active = getPortAudio().isStreamActive(m_stream);
    if (active < 0)
        throw CPortaudioException(active);
    return active == 1;
}

AudioDeviceState CAudioInDevice::getState() {
    return AudioDeviceState(m_state.load());
}

double CAudioInDevice::getPosition() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_RUNNING)
        return getStreamTime() - m_startTime + m_pauseOffset;
    return m_pauseOffset;
}

double CAudioInDevice::getVolume() {
    return m_volume;
}

void CAudioInDevice::setVolume(double volume) {
    m_volume = volume;
}

AudioHostApi CAudioInDevice::getHostApi() {
    return m_hostApi;
}

void CAudioInDevice::start() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_RUNNING)
        return;
    m_startTime = getStreamTime();
    m_state = AUDIO_DEVICE_RUNNING;
}

void CAudioInDevice::pause() {
    CMutexLock lock(m_stateLock);
    if (m_state != AUDIO_DEVICE_RUNNING)
        return;
    m_pauseOffset = getPosition();
    m_state = AUDIO_DEVICE_PAUSED;
}

void CAudioInDevice::stop() {
    CMutexLock lock(m_stateLock);
    if (m_state == AUDIO_DEVICE_STOPPED)
        return;
    m_state = AUDIO_DEVICE_STOPPED;
    m_pauseOffset = 0.0;
}

void CAudioInDevice::addListener(IAudioInDeviceListener* listener) {
    std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listeners->add(listener, false);
}

void CAudioInDevice::addOwnedListener(IAudioInDeviceListener* listener) {
    std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listeners->add(listener, true);
}

void CAudioInDevice::removeListener(IAudioInDeviceListener* listener) {
    std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listeners->remove(listener);
}

bool CAudioInDevice::isLoopback() {
    return m_isLoopback;
}

String CAudioInDevice::toString() {
    String text = CStringFormat(u"ID: %d - %s (Max. channels: %d API: %s)")
                      .pushInt(m_index)
                      .pushString(m_name)
                      .pushInt(m_maxChannels)
                      .pushString(getHostApiName(m_hostApi))
                      .getString();
    if (m_isLoopback)
        text.append(u" [LOOPBACK]");
    if (m_isDefault)
        text.append(u" [DEFAULT]");
    return text;
}

double CAudioInDevice::getStreamTime() {
    return m_stream ? getPortAudio().getStreamTime(m_stream) : 0.0;
}

void CAudioInDevice::setCallbackFormat(CAudioFormat* format, int32_t bytesPerFrame) {
    m_format = format;
    m_callbackFormat = format;
    m_bytesPerFrame = bytesPerFrame;
}

int CAudioInDevice::recordCallback(const void* input, void*, unsigned long frameCount,
                                   const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    return static_cast<CAudioInDevice*>(userData)->record(input, frameCount);
}

int CAudioInDevice::record(const void* input, unsigned long frameCount) {
    // Never the state lock: close holds it while it waits for this callback to end.
    CMutexLock lock(m_callbackLock);
    CAudioFormat* format = m_callbackFormat;
    const int32_t bytesPerFrame = m_bytesPerFrame;
    if (!format || bytesPerFrame <= 0 || !input)
        return paContinue;
    const auto size = int32_t(frameCount * uint32_t(bytesPerFrame));
    {
        std::lock_guard<std::mutex> listenerLock(m_listenerLock);
        m_callbackListeners.clear();
        for (int32_t i = 0; i < m_listeners->getCount(); ++i)
            m_callbackListeners.emplace_back(m_listeners->get(i));
    }
    const int32_t state = m_state;
    if (state != AUDIO_DEVICE_STOPPED) {
        // PortAudio's input buffer is ours to change for the length of the call.
        auto* data = const_cast<void*>(input);
        const double volume = m_volume;
        if (volume != 1.0)
            CVolumeHelper::applyVolume(data, size, format, volume);
        for (const P<IAudioInDeviceListener>& listener : m_callbackListeners) {
            if (!listener)
                continue;
            const bool more = state == AUDIO_DEVICE_PAUSED ? listener->onAudioData(nullptr, 0)
                                                           : listener->onAudioData(data, size);
            if (!more) {
                m_state = AUDIO_DEVICE_STOPPED;
                m_pauseOffset = 0.0;
                m_callbackListeners.clear();
                return paAbort;
            }
        }
    }
    P<CVolumeInfo> levels = CVolumeHelper::getVolume(input, size, format);
    if (levels) {
        for (const P<IAudioInDeviceListener>& listener : m_callbackListeners) {
            if (listener)
                listener->onVolume(levels.get());
        }
    }
    m_callbackListeners.clear();
    return paContinue;
}

} // namespace tessel::media::win32
