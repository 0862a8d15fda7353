#pragma once

#include "kmx2/common/IKMXContext.h"
#include "kmx2/common/IKMXPlugin.h"
#include "tessel/CObject.h"

namespace kmx2::ffmpeg {

// The plug-in "kmx2_ffmpeg": audio sources for the files FFmpeg decodes.
class CFFmpegPlugin : public tessel::CObject, public virtual common::IKMXPlugin {
public:
    explicit CFFmpegPlugin(common::IKMXContext* context);

    tessel::String getPluginName() override;
    int32_t getValidTypes() override;
    tessel::P<common::IPluginExtensions> getValidExtensions(int32_t types) override;
    // A source for a local file with a decodable audio stream, at the record's format.
    tessel::P<common::ISource> tryCreateSource(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                               const SSourceParams* params) override;
    tessel::P<common::IFormat> tryCreateFormat(tessel::IURI* uri, int32_t types, bool dontCloseAfterTesting,
                                               const SFormatParams* params) override;
    tessel::P<tessel::IBase> tryCreateMuxer(tessel::IURI* uri, const SMuxerParams* params) override;

private:
    tessel::P<common::IKMXContext> m_context;
};

} // namespace kmx2::ffmpeg
