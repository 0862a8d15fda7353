#pragma once

#include "IWin32AudioDevice.h"
#include "PortAudio.h"

#include "tessel/CArray.h"
#include "tessel/CBufferedIOStream.h"
#include "tessel/CMemoryManager.h"
#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/media/CAudioFormat.h"

#include <atomic>

namespace tessel::media::win32 {

// One PortAudio output device. Written PCM waits in a FIFO that PortAudio's audio thread
// drains; gaps play as silence and do not count towards the position.
class CAudioOutDevice : public CObject, public virtual IAudioOutDevice, public virtual IWin32AudioDevice {
public:
    // CMediaException for a device of no known host API or without host API information.
    CAudioOutDevice(const PaDeviceInfo* info, PaDeviceIndex index);
    // Aborts and closes a stream still open: its callback would use the freed device.
    ~CAudioOutDevice() override;

    String getName() override;
    int32_t getDeviceIndex() override;
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override;
    void open(CAudioFormat* format) override;
    void close() override;
    bool isOpen() override;
    AudioDeviceState getState() override;
    double getPosition() override;
    double getVolume() override;
    void setVolume(double volume) override;
    AudioHostApi getHostApi() override;

    void play() override;
    void stop() override;
    void pause() override;
    int64_t getBufferedSize() override;
    void write(const void* data, int32_t size) override;

    // "ID: 3 - name (Max. channels: 2 API: ALSA) [DEFAULT]"
    String toString() override;

    // PortAudio's stream callback.
    static int playCallback(const void* input, void* output, unsigned long frameCount,
                            const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                            void* userData);

private:
    int fill(void* output, unsigned long frameCount);

    String m_name;
    bool m_isDefault = false;
    bool m_open = false;
    AudioHostApi m_hostApi;
    const PaDeviceInfo* m_info;
    PaDeviceIndex m_index;
    PaStream* m_stream = nullptr;
    P<IMutex> m_stateLock;
    P<IMutex> m_dataLock;
    P<CMemoryManager> m_memoryManager;
    P<CBufferedIOStream> m_buffer;
    std::atomic<int32_t> m_state{AUDIO_DEVICE_STOPPED};
    std::atomic<double> m_volume{1.0};
    std::atomic<int32_t> m_bytesPerFrame{0};
    P<CAudioFormat> m_format;
    // Read by the callback; the pointer's owner is m_format.
    std::atomic<CAudioFormat*> m_callbackFormat{nullptr};
    std::atomic<int64_t> m_silentFrames{0};
    double m_pauseOffset = 0.0;
    double m_startTime = 0.0;
    P<CArray> m_supportedFormats;
};

} // namespace tessel::media::win32
