#pragma once

#include "tessel/media/win32/PortAudio.h"
#include "tessel/media/win32/PulseMonitors.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <functional>
#include <string>
#include <vector>

namespace mediatest {

inline std::string text(const tessel::String& value) {
    tessel::String utf8 = tessel::toTerminatedUTF8(value);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

// PortAudio from tables: host APIs and devices as the test sets them up, streams that
// run only when the test calls their callback.
class FakePortAudio : public tessel::media::win32::IPortAudio {
public:
    struct Device {
        std::string name;
        PaHostApiIndex hostApi;
        int maxInput;
        int maxOutput;
    };

    FakePortAudio() {
        tessel::media::win32::setPortAudio(this);
        tessel::media::win32::setPulseMonitorLister([this] { return monitors; });
    }
    ~FakePortAudio() override {
        tessel::media::win32::setPortAudio(nullptr);
        tessel::media::win32::setPulseMonitorLister(nullptr);
    }

    PaHostApiIndex addHostApi(PaHostApiTypeId type, PaDeviceIndex defaultIn, PaDeviceIndex defaultOut) {
        PaHostApiInfo info{};
        info.structVersion = 1;
        info.type = type;
        info.name = "fake";
        info.defaultInputDevice = defaultIn;
        info.defaultOutputDevice = defaultOut;
        hostApis.push_back(info);
        return PaHostApiIndex(hostApis.size() - 1);
    }
    PaDeviceIndex addDevice(const Device& device) {
        names.push_back(device.name);
        PaDeviceInfo info{};
        info.structVersion = 2;
        info.hostApi = device.hostApi;
        info.maxInputChannels = device.maxInput;
        info.maxOutputChannels = device.maxOutput;
        info.defaultLowInputLatency = 0.01;
        info.defaultLowOutputLatency = 0.01;
        info.defaultSampleRate = 44100;
        devices.push_back(info);
        return PaDeviceIndex(devices.size() - 1);
    }

    PaError initialize() override { ++initializeCalls; return initializeResult; }
    PaError terminate() override { ++terminateCalls; return paNoError; }
    PaDeviceIndex getDeviceCount() override { return deviceCount ? *deviceCount : PaDeviceIndex(devices.size()); }
    const PaDeviceInfo* getDeviceInfo(PaDeviceIndex device) override {
        if (device < 0 || size_t(device) >= devices.size())
            return nullptr;
        devices[size_t(device)].name = names[size_t(device)].c_str();
        return &devices[size_t(device)];
    }
    const PaHostApiInfo* getHostApiInfo(PaHostApiIndex hostApi) override {
        return hostApi >= 0 && size_t(hostApi) < hostApis.size() ? &hostApis[size_t(hostApi)] : nullptr;
    }
    PaHostApiIndex hostApiTypeIdToHostApiIndex(PaHostApiTypeId type) override {
        for (size_t i = 0; i < hostApis.size(); ++i)
            if (hostApis[i].type == type)
                return PaHostApiIndex(i);
        return paHostApiNotFound;
    }
    PaError isFormatSupported(const PaStreamParameters* input, const PaStreamParameters* output,
                              double sampleRate) override {
        const PaStreamParameters* parameters = input ? input : output;
        probes.push_back({parameters->device, parameters->channelCount, parameters->sampleFormat, int(sampleRate)});
        return supports(*parameters, sampleRate) ? paFormatIsSupported : paInvalidSampleRate;
    }
    PaError openStream(PaStream** stream, const PaStreamParameters* input, const PaStreamParameters* output,
                       double sampleRate, unsigned long framesPerBuffer, PaStreamFlags flags,
                       PaStreamCallback* callback, void* userData) override {
        (void)input; (void)output; (void)sampleRate; (void)flags;
        openedFramesPerBuffer.push_back(framesPerBuffer);
        this->callback = callback;
        this->userData = userData;
        *stream = reinterpret_cast<PaStream*>(&streamToken);
        ++openStreams;
        active = false;
        return openResult;
    }
    PaError startStream(PaStream*) override { active = true; return paNoError; }
    PaError stopStream(PaStream*) override { ++stopCalls; active = false; return paNoError; }
    PaError abortStream(PaStream*) override { ++abortCalls; active = false; return paNoError; }
    PaError closeStream(PaStream*) override { --openStreams; active = false; callback = nullptr; return paNoError; }
    PaError isStreamActive(PaStream*) override { return active ? 1 : 0; }
    PaError isStreamStopped(PaStream*) override { return active ? 0 : 1; }
    PaTime getStreamTime(PaStream*) override { return streamTime; }
    const char* getErrorText(PaError code) override { return Pa_GetErrorText(code); }
    const PaHostErrorInfo* getLastHostErrorInfo() override { return &hostError; }

    // Runs the stream's callback as PortAudio's thread would; an abort ends the stream.
    int run(const void* input, void* output, unsigned long frames) {
        const int result = callback(input, output, frames, nullptr, 0, userData);
        if (result != paContinue)
            active = false;
        return result;
    }

    struct Probe {
        PaDeviceIndex device;
        int channels;
        PaSampleFormat format;
        int rate;
    };

    std::vector<std::string> names;
    std::vector<tessel::media::win32::PulseMonitor> monitors;
    std::vector<PaDeviceInfo> devices;
    std::vector<PaHostApiInfo> hostApis;
    std::vector<Probe> probes;
    std::function<bool(const PaStreamParameters&, double)> supports = [](const PaStreamParameters& p, double rate) {
        return p.channelCount == 2 && p.sampleFormat == paInt16 && rate == 44100;
    };
    const PaDeviceIndex* deviceCount = nullptr;
    PaError initializeResult = paNoError;
    PaError openResult = paNoError;
    int initializeCalls = 0;
    int terminateCalls = 0;
    int openStreams = 0;
    int stopCalls = 0;
    int abortCalls = 0;
    bool active = false;
    double streamTime = 0.0;
    std::vector<unsigned long> openedFramesPerBuffer;
    PaStreamCallback* callback = nullptr;
    void* userData = nullptr;
    PaHostErrorInfo hostError{paALSA, -32, "Broken pipe"};
    int streamToken = 0;
};

} // namespace mediatest
