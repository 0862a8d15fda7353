#include "CAudioFormatHelper.h"

#include "tessel/CStringFormat.h"
#include "tessel/media/CMediaException.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tessel::media::win32 {

namespace {

constexpr int32_t kMaxProbedChannels = 8;
constexpr PaSampleFormat kSampleFormats[] = {paInt8, paInt16, paInt24, paInt32};
constexpr int32_t kBits[] = {8, 16, 24, 32};
constexpr int32_t kRates[] = {8000, 9600, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000, 192000};

P<CArray> probe(PaDeviceIndex index, int32_t maxChannels, bool input) {
    IPortAudio& portAudio = getPortAudio();
    P<CArray> formats = make<CArray>(10);
    const int32_t channelLimit = std::min(maxChannels, kMaxProbedChannels);
    for (int32_t channels = 1; channels <= channelLimit; ++channels) {
        for (size_t f = 0; f < std::size(kSampleFormats); ++f) {
            for (int32_t rate : kRates) {
                PaStreamParameters parameters{};
                parameters.device = index;
                parameters.channelCount = channels;
                parameters.sampleFormat = kSampleFormats[f];
                parameters.suggestedLatency = 0.0;
                parameters.hostApiSpecificStreamInfo = nullptr;
                const PaError result = input ? portAudio.isFormatSupported(&parameters, nullptr, rate)
                                             : portAudio.isFormatSupported(nullptr, &parameters, rate);
                if (result == paFormatIsSupported)
                    formats->add(make<CAudioFormat>(rate, kBits[f], channels).get());
            }
        }
    }
    return formats;
}

} // namespace

P<CArray> CAudioFormatHelper::getSupportedOutputFormats(const PaDeviceInfo* info, PaDeviceIndex index) {
    return probe(index, info->maxOutputChannels, false);
}

P<CArray> CAudioFormatHelper::getSupportedInputFormats(const PaDeviceInfo* info, PaDeviceIndex index) {
    return probe(index, info->maxInputChannels, true);
}

P<CAudioFormat> CAudioFormatHelper::getBestFormat(IArray* formats, int32_t sampleRate, int32_t bytesPerSample,
                                                  int32_t channels) {
    int64_t bestRate = INT_MAX;
    int64_t bestBytes = INT_MAX;
    int64_t bestChannels = INT_MAX;
    P<CAudioFormat> result;
    const int32_t count = formats->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* format = dynamic_cast<CAudioFormat*>(formats->get(i));
        if (!format)
            continue;
        if (!result)
            result = format;
        const int64_t rate = std::llabs(int64_t(format->getSampleRate()) - sampleRate);
        const int64_t bytes = std::llabs(int64_t(format->getBytesPerSample()) - bytesPerSample);
        const int64_t chans = std::llabs(int64_t(format->getChannels()) - channels);
        if (rate <= bestRate && bytes <= bestBytes && chans <= bestChannels) {
            result = format;
            bestRate = rate;
            bestBytes = bytes;
            bestChannels = chans;
        }
    }
    return result;
}

AudioHostApi CAudioFormatHelper::getHostApiKind(const PaDeviceInfo* info) {
    static constexpr struct {
        PaHostApiTypeId type;
        AudioHostApi kind;
    } kinds[] = {{paMME, AUDIO_HOST_API_MME},
                 {paDirectSound, AUDIO_HOST_API_DIRECTSOUND},
                 {paWASAPI, AUDIO_HOST_API_WASAPI},
                 {paALSA, AUDIO_HOST_API_ALSA},
                 {paJACK, AUDIO_HOST_API_JACK}};
    IPortAudio& portAudio = getPortAudio();
    for (const auto& entry : kinds) {
        const PaHostApiIndex index = portAudio.hostApiTypeIdToHostApiIndex(entry.type);
        if (index >= 0 && index == info->hostApi)
            return entry.kind;
    }
    throw CMediaException(u"Could not get media api from host hostapi");
}

PaSampleFormat CAudioFormatHelper::getSampleFormat(int32_t bits) {
    switch (bits) {
    case 32:
        return paInt32;
    case 24:
        return paInt24;
    case 16:
        return paInt16;
    case 8:
        return paInt8;
    default:
        throw CMediaException(CStringFormat(u"%d Bits are not supported").pushInt(bits).getString());
    }
}

} // namespace tessel::media::win32
