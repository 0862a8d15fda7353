#pragma once

#include "kmx2/common/IAudioFormat.h"
#include "kmx2/common/IAudioSource.h"
#include "kmx2/common/IKMXPlugin.h"
#include "kmx2/common/IPluginExtensions.h"
#include "kmx2/common/IVideoFormat.h"
#include "kmx2/common/IVideoSource.h"
#include "tessel/IMemoryBlock.h"

namespace kmx2::common {

// Loads the plug-ins a media context names and opens sources, creates formats and muxers
// through them.
class IPluginHandler : public virtual tessel::IBase {
public:
    // The 32-bit pixels of the picture near the time, or none.
    virtual tessel::P<tessel::IMemoryBlock> getPictureAt(tessel::IURI* uri, double seconds, int32_t* width,
                                                         int32_t* height) = 0;
    virtual tessel::P<ISource> openSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) = 0;
    virtual tessel::P<IVideoSource> openVideoSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) = 0;
    virtual tessel::P<IAudioSource> openAudioSource(tessel::IURI* uri, const IKMXPlugin::SSourceParams* params) = 0;
    virtual tessel::P<IAudioSource> openAudioSource(tessel::IURI* uri, int32_t sampleRate, int32_t channels,
                                                    int32_t bytesPerSample, bool keepOpen) = 0;
    virtual tessel::P<IFormat> createFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) = 0;
    virtual tessel::P<IVideoFormat> createVideoFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) = 0;
    virtual tessel::P<IAudioFormat> createAudioFormat(tessel::IURI* uri, const IKMXPlugin::SFormatParams* params) = 0;
    virtual tessel::P<IAudioFormat> createAudioFormat(tessel::IURI* uri, int32_t sampleRate, int32_t channels,
                                                      int32_t bytesPerSample) = 0;
    virtual tessel::P<tessel::IBase> createMuxer(tessel::IURI* uri, const IKMXPlugin::SMuxerParams* params) = 0;
    virtual tessel::P<IPluginExtensions> getExtensions(int32_t type) = 0;
    virtual bool loadPlugin(const tessel::String& name) = 0;
    virtual bool isBoxed() = 0;
    virtual int32_t getPluginCount() = 0;
    // No range check: callers stay below the count.
    virtual tessel::P<IKMXPlugin> getPlugin(int32_t index) = 0;
    virtual void setVerifyOpen(bool on) = 0;
    virtual bool isVerifyOpen() = 0;
    virtual void setProbeCombined(bool on) = 0;
    virtual bool isProbeCombined() = 0;
};

} // namespace kmx2::common
