#pragma once

#include "IWin32AudioDevice.h"
#include "PortAudio.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"
#include "tessel/media/CAudioFormat.h"

#include <atomic>
#include <mutex>
#include <string>

namespace tessel::media::win32 {

// One PortAudio input device. Once open its stream runs on: every buffer's levels reach
// the listeners, and while recording the buffers themselves.
class CAudioInDevice : public CObject, public virtual IAudioInDevice, public virtual IWin32AudioDevice {
public:
    // CMediaException for a device of no known host API or without host API information.
    CAudioInDevice(const PaDeviceInfo* info, PaDeviceIndex index);
    // Aborts and closes a stream still open: its callback would use the freed device.
    ~CAudioInDevice() override;

    String getName() override;
    int32_t getDeviceIndex() override;
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override;
    // Opens and starts the stream.
    void open(CAudioFormat* format) override;
    void close() override;
    // A stream exists and runs; one that a listener ended reads as not open.
    bool isOpen() override;
    AudioDeviceState getState() override;
    double getPosition() override;
    double getVolume() override;
    void setVolume(double volume) override;
    AudioHostApi getHostApi() override;

    void start() override;
    void pause() override;
    void stop() override;
    void addListener(IAudioInDeviceListener* listener) override;
    void addOwnedListener(IAudioInDeviceListener* listener) override;
    void removeListener(IAudioInDeviceListener* listener) override;
    bool isLoopback() override;

    // "ID: 3 - name (Max. channels: 2 API: ALSA)", then " [LOOPBACK]" and " [DEFAULT]".
    String toString() override;

    // The name of a loopback device from its output's name: "Speakers (X)" gives
    // "Speakers (Loopback)", "(X)" gives "Speakers (Loopback)", a name without "(" stays.
    static String loopbackName(const std::string& utf8Name);

    // PortAudio's stream callback.
    static int recordCallback(const void* input, void* output, unsigned long frameCount,
                              const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                              void* userData);

protected:
    // A loopback device that records an output's playback; its stream is not PortAudio's.
    CAudioInDevice(const std::string& utf8Name, bool isDefault, int32_t maxChannels);
    // What the record callback does with one buffer of `frameCount` frames.
    int record(const void* input, unsigned long frameCount);
    // Seconds on the stream's clock.
    virtual double getStreamTime();
    // The open format as the callback sees it; null clears it.
    void setCallbackFormat(CAudioFormat* format, int32_t bytesPerFrame);
    P<IMutex> m_stateLock;
    P<CArray> m_supportedFormats;

private:
    String m_name;
    bool m_isDefault = false;
    std::atomic<int32_t> m_state{AUDIO_DEVICE_STOPPED};
    AudioHostApi m_hostApi = AUDIO_HOST_API_ALSA;
    const PaDeviceInfo* m_info = nullptr;
    PaDeviceIndex m_index = paNoDevice;
    PaStream* m_stream = nullptr;
    std::atomic<double> m_volume{1.0};
    int32_t m_framesPerBuffer = 512;
    std::atomic<int32_t> m_bytesPerFrame{0};
    P<CAudioFormat> m_format;
    std::atomic<CAudioFormat*> m_callbackFormat{nullptr};
    P<IMutex> m_callbackLock;
    std::atomic<double> m_pauseOffset{0.0};
    double m_startTime = 0.0;
    bool m_isLoopback = false;
    int32_t m_maxChannels = 0;
    // Guards the listener array between the user's thread and the audio thread.
    std::mutex m_listenerLock;
    P<TFrailArray<IAudioInDeviceListener>> m_listeners;
    std::vector<P<IAudioInDeviceListener>> m_callbackListeners;

};

} // namespace tessel::media::win32
