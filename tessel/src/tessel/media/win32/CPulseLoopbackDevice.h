#pragma once

#include "CAudioInDevice.h"
#include "PulseMonitors.h"

#include <atomic>
#include <thread>

struct pa_simple;

namespace tessel::media::win32 {

// A loopback input: it records a monitor source of the sound server on a thread of its
// own, which runs the same record step as PortAudio's callback.
class CPulseLoopbackDevice : public CAudioInDevice {
public:
    explicit CPulseLoopbackDevice(const PulseMonitor& monitor);
    ~CPulseLoopbackDevice() override;

    // 16, 24 and 32-bit formats at the usual rates: the server converts.
    P<IArray> getSupportedFormats() override;
    // CMediaException when the server refuses the recording.
    void open(CAudioFormat* format) override;
    void close() override;
    bool isOpen() override;

protected:
    double getStreamTime() override;

private:
    void run(size_t bufferBytes, unsigned long frames);
    void end();

    std::string m_sourceName;
    int32_t m_channels;
    pa_simple* m_connection = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_active{false};
};

} // namespace tessel::media::win32
