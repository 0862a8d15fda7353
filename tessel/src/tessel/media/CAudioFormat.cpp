#include "tessel/media/CAudioFormat.h"

#include "tessel/CStringFormat.h"
#include "tessel/media/CMediaException.h"
#include "tessel/media/IAudioDevice.h"

namespace tessel::media {

CAudioFormat::CAudioFormat(int32_t sampleRate, int32_t bits, int32_t channels)
    : m_sampleRate(sampleRate), m_bits(bits), m_channels(channels) {}

String CAudioFormat::toString() {
    return CStringFormat(u"Sample Rate: %d Channel: %d Bits: %d")
        .pushInt(m_sampleRate)
        .pushInt(m_channels)
        .pushInt(m_bits)
        .getString();
}

CMediaException::CMediaException(const String& message) : CException(message, String(u"")) {}

String getHostApiName(AudioHostApi api) {
    switch (api) {
    case AUDIO_HOST_API_MME:
        return u"MMSystem";
    case AUDIO_HOST_API_DIRECTSOUND:
        return u"DirectShow";
    case AUDIO_HOST_API_WASAPI:
        return u"WASAPI";
    case AUDIO_HOST_API_ALSA:
        return u"ALSA";
    case AUDIO_HOST_API_JACK:
        return u"JACK";
    }
    return u"UNKNOWN";
}

} // namespace tessel::media
