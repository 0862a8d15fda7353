#pragma once

#include "tessel/IArray.h"
#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel::media {

class CAudioFormat;
class CVolumeInfo;

enum AudioDeviceState : int32_t {
    AUDIO_DEVICE_STOPPED = 0,
    AUDIO_DEVICE_RUNNING = 1, // playing or recording
    AUDIO_DEVICE_PAUSED = 2,
};

// The host API a device belongs to. PortAudio on Linux has ALSA and JACK beside the
// Windows kinds; devices of any other host API are not represented.
enum AudioHostApi : int32_t {
    AUDIO_HOST_API_MME = 0,
    AUDIO_HOST_API_DIRECTSOUND = 1,
    AUDIO_HOST_API_WASAPI = 2,
    AUDIO_HOST_API_ALSA = 3,
    AUDIO_HOST_API_JACK = 4,
};

// "MMSystem", "DirectShow", "WASAPI", "ALSA", "JACK" or "UNKNOWN".
String getHostApiName(AudioHostApi api);

class IAudioDevice : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual int32_t getDeviceIndex() = 0;
    // The list object itself (of CAudioFormat), probed on first request.
    virtual P<IArray> getSupportedFormats() = 0;
    // The supported format closest to the wish, or null when there is none.
    virtual P<CAudioFormat> getBestFormat(int32_t sampleRate, int32_t bytesPerSample, int32_t channels) = 0;
    // The format of the open stream, or null.
    virtual P<CAudioFormat> getFormat() = 0;
    virtual bool isDefault() = 0;
    virtual void open(CAudioFormat* format) = 0;
    virtual void close() = 0;
    virtual bool isOpen() = 0;
    virtual AudioDeviceState getState() = 0;
    // Seconds played or recorded.
    virtual double getPosition() = 0;
    virtual double getVolume() = 0;
    virtual void setVolume(double volume) = 0;
};

class IAudioOutDevice : public virtual IAudioDevice {
public:
    virtual void play() = 0;
    // Forgets the position and the queued data.
    virtual void stop() = 0;
    // Keeps the position and the queued data.
    virtual void pause() = 0;
    // Bytes written and not yet played.
    virtual int64_t getBufferedSize() = 0;
    // Queues PCM in the open format; never waits.
    virtual void write(const void* data, int32_t size) = 0;
};

// Called on the audio thread; must not block long.
class IAudioInDeviceListener : public virtual IBase {
public:
    // False stops recording. While paused: (null, 0).
    virtual bool onAudioData(const void* data, int32_t size) = 0;
    virtual void onVolume(CVolumeInfo* volume) = 0;
};

class IAudioInDevice : public virtual IAudioDevice {
public:
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // A weak entry: the listener removes itself before it goes.
    virtual void addListener(IAudioInDeviceListener* listener) = 0;
    // An owning entry, held until removed.
    virtual void addOwnedListener(IAudioInDeviceListener* listener) = 0;
    virtual void removeListener(IAudioInDeviceListener* listener) = 0;
    // True for a device that records what an output device plays.
    virtual bool isLoopback() = 0;
};

} // namespace tessel::media
