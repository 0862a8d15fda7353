#pragma once

#include <portaudio.h>

namespace tessel::media::win32 {

// The PortAudio calls of the audio layer, behind one seam so that probing, defaults and
// the device states also run from tables.
class IPortAudio {
public:
    virtual ~IPortAudio() = default;
    virtual PaError initialize() = 0;
    virtual PaError terminate() = 0;
    virtual PaDeviceIndex getDeviceCount() = 0;
    virtual const PaDeviceInfo* getDeviceInfo(PaDeviceIndex device) = 0;
    virtual const PaHostApiInfo* getHostApiInfo(PaHostApiIndex hostApi) = 0;
    virtual PaHostApiIndex hostApiTypeIdToHostApiIndex(PaHostApiTypeId type) = 0;
    virtual PaError isFormatSupported(const PaStreamParameters* input, const PaStreamParameters* output,
                                      double sampleRate) = 0;
    virtual PaError openStream(PaStream** stream, const PaStreamParameters* input, const PaStreamParameters* output,
                               double sampleRate, unsigned long framesPerBuffer, PaStreamFlags flags,
                               PaStreamCallback* callback, void* userData) = 0;
    virtual PaError startStream(PaStream* stream) = 0;
    virtual PaError stopStream(PaStream* stream) = 0;
    virtual PaError abortStream(PaStream* stream) = 0;
    virtual PaError closeStream(PaStream* stream) = 0;
    virtual PaError isStreamActive(PaStream* stream) = 0;
    virtual PaError isStreamStopped(PaStream* stream) = 0;
    virtual PaTime getStreamTime(PaStream* stream) = 0;
    virtual const char* getErrorText(PaError code) = 0;
    virtual const PaHostErrorInfo* getLastHostErrorInfo() = 0;
};

// The calls in use: PortAudio's own unless a test put others in place.
IPortAudio& getPortAudio();
// Null puts PortAudio's own back. The caller keeps the object alive while it is in place.
void setPortAudio(IPortAudio* portAudio);

} // namespace tessel::media::win32
