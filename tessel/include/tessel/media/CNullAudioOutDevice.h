#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/media/IAudioDevice.h"

#include <atomic>
#include <cstdint>

namespace tessel::media {

// An output device without hardware: written bytes are counted and drain at the rate a
// real device would play them, so callers that pace themselves by the queue keep working.
class CNullAudioOutDevice : public CObject, public virtual IAudioOutDevice {
public:
    CNullAudioOutDevice(int32_t sampleRate, int32_t channels, int32_t bytesPerSample);

    String getName() override;
    int32_t getDeviceIndex() override;
    P<IArray> getSupportedFormats() override;
    P<CAudioFormat> getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) override;
    P<CAudioFormat> getFormat() override;
    bool isDefault() override;
    void open(CAudioFormat* format) override;
    void close() override;
    bool isOpen() override;
    // The open flag, as the device's second open test.
    AudioDeviceState getState() override;
    double getPosition() override;
    double getVolume() override;
    void setVolume(double volume) override;

    void play() override;
    void stop() override;
    // Restarts the running state: the position begins again at 0.
    void pause() override;
    int64_t getBufferedSize() override;
    void write(const void* data, int32_t size) override;

private:
    void drain();

    int32_t m_sampleRate;
    int32_t m_channels;
    int32_t m_bytesPerSample;
    std::atomic<bool> m_open{false};
    std::atomic<int32_t> m_state{AUDIO_DEVICE_STOPPED};
    int64_t m_pending = 0;
    int64_t m_lastDrain = 0;
    std::atomic<int64_t> m_runningSince{0};
    std::atomic<double> m_volume{1.0};
    P<IMutex> m_lock;
};

// A new silent output device.
P<IAudioOutDevice> createNullAudioOutDevice(const int32_t& sampleRate, const int32_t& channels,
                                            const int32_t& bytesPerSample);

} // namespace tessel::media
