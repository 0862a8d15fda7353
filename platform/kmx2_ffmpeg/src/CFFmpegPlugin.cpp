#include "CFFmpegPlugin.h"

#include "CFFmpegAudioSource.h"
#include "kmx2/common/CKMXError.h"
#include "kmx2/common/CPluginExtensions.h"
#include "kmx2/common/pluginExport.h"
#include "tessel/CStringFormat.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
}

namespace kmx2::ffmpeg {

using tessel::P;
using tessel::String;

namespace {

// Audio files the decoders of a standard FFmpeg build read.
const char16_t* const kAudioExtensions[] = {u"mp3", u"mp2", u"mpa", u"wav", u"flac", u"ogg", u"oga", u"opus",
                                            u"m4a", u"aac", u"mp4", u"wma", u"aif", u"aiff", u"ape", u"wv",
                                            u"mpc", u"ac3", u"mka", u"au", u"caf", u"tta"};

// Bounds of what the framework's later stages handle.
constexpr int32_t kMaxSampleRate = 768000;
constexpr int32_t kMaxChannels = 8;

// FFmpeg's libraries and what they load are not made to be unloaded (some keep memory and
// exit handlers for the life of the process), so they stay when the plug-in goes. Their
// notes about ordinary files (timestamps of skipped samples and the like) stay quiet.
void keepFFmpegLoaded() {
    static const bool kept = [] {
        av_log_set_level(AV_LOG_ERROR);
        const void* functions[] = {reinterpret_cast<const void*>(&avformat_version),
                                   reinterpret_cast<const void*>(&avcodec_version),
                                   reinterpret_cast<const void*>(&avutil_version),
                                   reinterpret_cast<const void*>(&swresample_version)};
        for (const void* function : functions) {
            Dl_info info{};
            if (dladdr(function, &info) && info.dli_fname)
                dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return true;
    }();
    (void)kept;
}

} // namespace

CFFmpegPlugin::CFFmpegPlugin(common::IKMXContext* context) : m_context(context) {}

String CFFmpegPlugin::getPluginName() {
    return String(u"kmx2_ffmpeg");
}

int32_t CFFmpegPlugin::getValidTypes() {
    return common::MEDIA_AUDIO_SOURCE;
}

P<common::IPluginExtensions> CFFmpegPlugin::getValidExtensions(int32_t types) {
    P<common::CPluginExtensions> extensions = tessel::make<common::CPluginExtensions>();
    if (types & common::MEDIA_AUDIO_SOURCE)
        for (const char16_t* extension : kAudioExtensions)
            extensions->add(String(extension));
    return extensions;
}

P<common::ISource> CFFmpegPlugin::tryCreateSource(tessel::IURI* uri, int32_t types, bool, const SSourceParams* params) {
    if (!(types & common::MEDIA_AUDIO_SOURCE) || !uri || !params || !uri->isScheme(u"file") || !uri->hasPath() ||
        (uri->hasHost() && !uri->getHost()->isEmpty()))
        return nullptr;
    if (params->sampleRate <= 0 || params->sampleRate > kMaxSampleRate || params->channelCount <= 0 ||
        params->channelCount > kMaxChannels || params->bytesPerSample <= 0 || params->bytesPerSample > 4) {
        tessel::CStringFormat text(u"kmx2_ffmpeg: unsupported output format: %d Hz, %d channels, %d bytes per sample");
        text.pushInt(params->sampleRate).pushInt(params->channelCount).pushInt(params->bytesPerSample);
        throw common::CKMXError(text.getString());
    }
    String utf8 = tessel::toUTF8(uri->getPath());
    const std::string path(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return nullptr;
    P<CFFmpegAudioSource> source = tessel::make<CFFmpegAudioSource>(m_context.get(), uri, path, params->sampleRate,
                                                                    params->channelCount, params->bytesPerSample);
    if (!source->probe())
        return nullptr;
    return source;
}

P<common::IFormat> CFFmpegPlugin::tryCreateFormat(tessel::IURI*, int32_t, bool, const SFormatParams*) {
    return nullptr;
}

P<tessel::IBase> CFFmpegPlugin::tryCreateMuxer(tessel::IURI*, const SMuxerParams*) {
    return nullptr;
}

} // namespace kmx2::ffmpeg

KMX2_PLUGIN_EXPORT tessel::P<kmx2::common::IKMXPlugin>* kmx2_pluginCreate(tessel::P<kmx2::common::IKMXPlugin>* slot,
                                                                         kmx2::common::IKMXContext* context) {
    kmx2::ffmpeg::keepFFmpegLoaded();
    if (slot)
        slot->adoptObject(new kmx2::ffmpeg::CFFmpegPlugin(context));
    return slot;
}

KMX2_PLUGIN_EXPORT bool kmx2_pluginIsAvailable(kmx2::common::ILogManager*) {
    kmx2::ffmpeg::keepFFmpegLoaded();
    return true;
}
