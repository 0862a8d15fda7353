#pragma once

#include "kmx2/common/IFormat.h"
#include "kmx2/common/IPluginExtensions.h"
#include "kmx2/common/ISource.h"
#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstddef>
#include <cstdint>

namespace kmx2::common {

class IKMXContext;
class ILogManager;

// A media plug-in: the object a plug-in library makes, which creates sources, formats
// and muxers. Every call may throw a tessel::CException.
class IKMXPlugin : public virtual tessel::IBase {
public:
    // Parameter records cross process boundaries byte for byte; each begins with its own
    // size. A receiver copies at most that many bytes into a zeroed record of its full
    // size and then sets the size to the full size.
    struct SSourceParams {
        uint32_t size;
        uint8_t keepOpen;
        uint8_t padding[3];
        int32_t sampleRate;
        int32_t channelCount;
        int32_t bytesPerSample;
        // Belong to the plug-ins; passed on unchanged.
        uint32_t reserved[3];
        // Handed to IVideoSource::setPictureOption by the handler's openVideoSource.
        int32_t pictureOption;
    };
    struct SFormatParams {
        uint32_t size;
        // Bytes the plug-ins own; passed on unchanged.
        uint8_t pluginData[92];
        int32_t sampleRate;
        int32_t channelCount;
        int32_t bytesPerSample;
        uint8_t pluginTail[12];
    };
    struct SMuxerParams {
        uint32_t size;
    };

    // The library's file name without its extension, for example "kmx2_ffmpeg".
    virtual tessel::String getPluginName() = 0;
    virtual int32_t getValidTypes() = 0;
    virtual tessel::P<IPluginExtensions> getValidExtensions(int32_t types) = 0;
    // None when the plug-in cannot read the URI.
    virtual tessel::P<ISource> tryCreateSource(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                               const SSourceParams* params) = 0;
    virtual tessel::P<IFormat> tryCreateFormat(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                               const SFormatParams* params) = 0;
    virtual tessel::P<tessel::IBase> tryCreateMuxer(tessel::IURI* uri, const SMuxerParams* params) = 0;
};

static_assert(sizeof(IKMXPlugin::SSourceParams) == 36);
static_assert(offsetof(IKMXPlugin::SSourceParams, sampleRate) == 8);
static_assert(offsetof(IKMXPlugin::SSourceParams, reserved) == 20);
static_assert(offsetof(IKMXPlugin::SSourceParams, pictureOption) == 32);
static_assert(sizeof(IKMXPlugin::SFormatParams) == 120);
static_assert(offsetof(IKMXPlugin::SFormatParams, sampleRate) == 96);
static_assert(offsetof(IKMXPlugin::SFormatParams, bytesPerSample) == 104);
static_assert(sizeof(IKMXPlugin::SMuxerParams) == 4);

// The two exports of a plug-in library.
extern "C" {
// Fills the empty slot with a new plug-in, whose single reference the caller takes over,
// or leaves it empty; returns the slot.
typedef tessel::P<IKMXPlugin>* (*FKmx2PluginCreate)(tessel::P<IKMXPlugin>* slot, IKMXContext* context);
// Whether the plug-in can work on this machine; the log may be null.
typedef bool (*FKmx2PluginIsAvailable)(ILogManager* log);
}

} // namespace kmx2::common
