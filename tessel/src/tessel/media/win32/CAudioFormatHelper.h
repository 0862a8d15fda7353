#pragma once

#include "PortAudio.h"

#include "tessel/CArray.h"
#include "tessel/media/CAudioFormat.h"
#include "tessel/media/IAudioDevice.h"

namespace tessel::media::win32 {

// Format probing and choice, and what output and input devices share about PortAudio.
class CAudioFormatHelper {
public:
    // Every supported combination, channels ascending, then bits, then rate. At most 8
    // channels are tried: ALSA's plug devices claim up to 128.
    static P<CArray> getSupportedOutputFormats(const PaDeviceInfo* info, PaDeviceIndex index);
    static P<CArray> getSupportedInputFormats(const PaDeviceInfo* info, PaDeviceIndex index);
    // The format nearest the wish: a later entry replaces the result only when it is no
    // worse in rate, bytes per sample and channels alike.
    static P<CAudioFormat> getBestFormat(IArray* formats, int32_t sampleRate, int32_t bytesPerSample,
                                         int32_t channels);

    // The device's host API kind; CMediaException for a host API of no kind.
    static AudioHostApi getHostApiKind(const PaDeviceInfo* info);
    // paInt32, paInt24, paInt16 or paInt8; CMediaException "<bits> Bits are not supported".
    static PaSampleFormat getSampleFormat(int32_t bits);
};

} // namespace tessel::media::win32
