#include "CPulseLoopbackDevice.h"

#include "CAudioFormatHelper.h"

#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/stringConv.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tessel::media::win32 {

namespace {

constexpr int32_t kRates[] = {8000, 9600, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000, 192000};

pa_sample_format_t sampleFormatOf(int32_t bits) {
    switch (bits) {
    case 16:
        return PA_SAMPLE_S16LE;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        // The server records 8 bits only unsigned, which is not this layer's 8-bit format.
        throw CMediaException(CStringFormat(u"%d Bits are not supported").pushInt(bits).getString());
    }
}

} // namespace

CPulseLoopbackDevice::CPulseLoopbackDevice(const PulseMonitor& monitor)
    : CAudioInDevice(monitor.sinkDescription, monitor.isDefault, monitor.channels), m_sourceName(monitor.sourceName),
      m_channels(std::clamp(monitor.channels, 1, 8)) {}

CPulseLoopbackDevice::~CPulseLoopbackDevice() {
    end();
}

P<IArray> CPulseLoopbackDevice::getSupportedFormats() {
    if (m_supportedFormats->getSize() == 0) {
        P<CArray> formats = make<CArray>(10);
        for (int32_t channels = 1; channels <= m_channels; ++channels)
            for (int32_t bits : {16, 24, 32})
                for (int32_t rate : kRates)
                    formats->add(make<CAudioFormat>(rate, bits, channels).get());
        m_supportedFormats = formats;
    }
    return m_supportedFormats;
}

void CPulseLoopbackDevice::open(CAudioFormat* format) {
    CMutexLock lock(m_stateLock);
    if (isOpen())
        return;
    end();
    pa_sample_spec spec{};
    spec.format = sampleFormatOf(format->getBits());
    spec.rate = uint32_t(format->getSampleRate());
    spec.channels = uint8_t(format->getChannels());
    if (!pa_sample_spec_valid(&spec))
        throw CMediaException(u"Unsupported sample format");
    const int32_t bytesPerFrame = format->getChannels() * format->getBytesPerSample();
    // Buffers of 10 ms, as a level meter wants them.
    const unsigned long frames = std::max(1, format->getSampleRate() / 100);
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = uint32_t(-1);
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(frames * uint32_t(bytesPerFrame));
    int error = 0;
    m_connection = pa_simple_new(nullptr, "velmora", PA_STREAM_RECORD, m_sourceName.c_str(), "loopback", &spec,
                                 nullptr, &attributes, &error);
    if (!m_connection)
        throw CMediaException(fromUTF8(pa_strerror(error)));
    setCallbackFormat(format, bytesPerFrame);
    m_running = true;
    m_active = true;
    m_thread = std::thread(&CPulseLoopbackDevice::run, this, size_t(frames) * size_t(bytesPerFrame), frames);
}

void CPulseLoopbackDevice::run(size_t bufferBytes, unsigned long frames) {
    std::vector<uint8_t> buffer(bufferBytes);
    while (m_running) {
        int error = 0;
        if (pa_simple_read(m_connection, buffer.data(), buffer.size(), &error) < 0)
            break;
        if (record(buffer.data(), frames) != paContinue)
            break;
    }
    m_active = false;
}

void CPulseLoopbackDevice::end() {
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_connection) {
        pa_simple_free(m_connection);
        m_connection = nullptr;
    }
    m_active = false;
}

void CPulseLoopbackDevice::close() {
    CMutexLock lock(m_stateLock);
    stop();
    end();
    setCallbackFormat(nullptr, 0);
}

bool CPulseLoopbackDevice::isOpen() {
    return m_connection && m_active;
}

double CPulseLoopbackDevice::getStreamTime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace tessel::media::win32
