#include "PortAudio.h"

#include <atomic>

namespace tessel::media::win32 {

namespace {

class CRealPortAudio : public IPortAudio {
public:
    PaError initialize() override { return Pa_Initialize(); }
    PaError terminate() override { return Pa_Terminate(); }
    PaDeviceIndex getDeviceCount() override { return Pa_GetDeviceCount(); }
    const PaDeviceInfo* getDeviceInfo(PaDeviceIndex device) override { return Pa_GetDeviceInfo(device); }
    const PaHostApiInfo* getHostApiInfo(PaHostApiIndex hostApi) override { return Pa_GetHostApiInfo(hostApi); }
    PaHostApiIndex hostApiTypeIdToHostApiIndex(PaHostApiTypeId type) override {
        return Pa_HostApiTypeIdToHostApiIndex(type);
    }
    PaError isFormatSupported(const PaStreamParameters* input, const PaStreamParameters* output,
                              double sampleRate) override {
        return Pa_IsFormatSupported(input, output, sampleRate);
    }
    PaError openStream(PaStream** stream, const PaStreamParameters* input, const PaStreamParameters* output,
                       double sampleRate, unsigned long framesPerBuffer, PaStreamFlags flags,
                       PaStreamCallback* callback, void* userData) override {
        return Pa_OpenStream(stream, input, output, sampleRate, framesPerBuffer, flags, callback, userData);
    }
    PaError startStream(PaStream* stream) override { return Pa_StartStream(stream); }
    PaError stopStream(PaStream* stream) override { return Pa_StopStream(stream); }
    PaError abortStream(PaStream* stream) override { return Pa_AbortStream(stream); }
    PaError closeStream(PaStream* stream) override { return Pa_CloseStream(stream); }
    PaError isStreamActive(PaStream* stream) override { return Pa_IsStreamActive(stream); }
    PaError isStreamStopped(PaStream* stream) override { return Pa_IsStreamStopped(stream); }
    PaTime getStreamTime(PaStream* stream) override { return Pa_GetStreamTime(stream); }
    const char* getErrorText(PaError code) override { return Pa_GetErrorText(code); }
    const PaHostErrorInfo* getLastHostErrorInfo() override { return Pa_GetLastHostErrorInfo(); }
};

CRealPortAudio realPortAudio;
std::atomic<IPortAudio*> current{nullptr};

} // namespace

IPortAudio& getPortAudio() {
    IPortAudio* portAudio = current.load();
    return portAudio ? *portAudio : realPortAudio;
}

void setPortAudio(IPortAudio* portAudio) {
    current = portAudio;
}

} // namespace tessel::media::win32
