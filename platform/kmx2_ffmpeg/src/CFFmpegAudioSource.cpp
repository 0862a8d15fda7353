#include "CFFmpegAudioSource.h"

#include "kmx2/audio/CAudioChunk.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kmx2::ffmpeg {

using tessel::P;
using tessel::String;

namespace {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Three-byte samples are converted as four and packed afterwards.
int32_t convertedWidth(int32_t bytesPerSample) {
    return bytesPerSample == 3 ? 4 : bytesPerSample;
}

AVSampleFormat outputFormat(int32_t bytesPerSample) {
    switch (bytesPerSample) {
    case 1:
        return AV_SAMPLE_FMT_U8;
    case 2:
        return AV_SAMPLE_FMT_S16;
    default:
        return AV_SAMPLE_FMT_S32;
    }
}

} // namespace

CFFmpegAudioSource::CFFmpegAudioSource(common::IKMXContext* context, tessel::IURI* uri, const std::string& path,
                                       int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : m_context(context), m_uri(uri), m_path(path), m_sampleRate(sampleRate), m_channels(channels),
      m_bytesPerSample(bytesPerSample) {}

CFFmpegAudioSource::~CFFmpegAudioSource() {
    freeStreams();
}

void CFFmpegAudioSource::log(int32_t level, const std::string& text) {
    if (!m_context)
        return;
    if (P<common::ILogManager> log = m_context->getLogManager())
        log->logText(level, tessel::fromUTF8(text.data(), int32_t(text.size())));
}

bool CFFmpegAudioSource::probe() {
    const bool usable = openStreams();
    freeStreams();
    return usable;
}

bool CFFmpegAudioSource::openStreams() {
    freeStreams();
    AVDictionary* options = nullptr;
    // Playlists and the like may name further inputs: only local files are opened.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + m_path;
    int result = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        log(1, "kmx2_ffmpeg: cannot open " + m_path + ": " + errorText(result));
        freeStreams();
        return false;
    }
    result = avformat_find_stream_info(m_format, nullptr);
    if (result < 0) {
        log(1, "kmx2_ffmpeg: no stream information in " + m_path + ": " + errorText(result));
        freeStreams();
        return false;
    }
    const AVCodec* codec = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_stream < 0 || !codec) {
        log(1, "kmx2_ffmpeg: no decodable audio stream in " + m_path);
        freeStreams();
        return false;
    }
    AVStream* stream = m_format->streams[m_stream];
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder || avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0 ||
        avcodec_open2(m_decoder, codec, nullptr) < 0 || m_decoder->sample_rate <= 0 ||
        m_decoder->ch_layout.nb_channels <= 0) {
        log(1, "kmx2_ffmpeg: cannot decode the audio of " + m_path);
        freeStreams();
        return false;
    }
    if (!setUpConverter()) {
        log(1, "kmx2_ffmpeg: cannot convert the audio of " + m_path);
        freeStreams();
        return false;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        freeStreams();
        return false;
    }
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_duration = double(m_format->duration) / AV_TIME_BASE;
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m_duration = double(stream->duration) * av_q2d(stream->time_base);
    else
        m_duration = 0;
    return true;
}

bool CFFmpegAudioSource::setUpConverter() {
    AVChannelLayout input{};
    if (m_decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, m_decoder->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&input, &m_decoder->ch_layout) < 0)
        return false;
    AVChannelLayout output{};
    av_channel_layout_default(&output, m_channels);
    const int result = swr_alloc_set_opts2(&m_converter, &output, outputFormat(m_bytesPerSample), m_sampleRate, &input,
                                           m_decoder->sample_fmt, m_decoder->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    return result >= 0 && swr_init(m_converter) >= 0;
}

void CFFmpegAudioSource::freeStreams() {
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    swr_free(&m_converter);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_format);
    m_stream = -1;
}

bool CFFmpegAudioSource::isOpened() {
    return m_open;
}

void CFFmpegAudioSource::open() {
    if (m_open)
        return;
    if (!openStreams())
        return;
    m_open = true;
    m_eof = false;
    m_demuxerDone = false;
    m_decoderDone = false;
    m_baseTime = 0;
    m_framesOut = 0;
    m_skipUntil = -1;
}

void CFFmpegAudioSource::close() {
    freeStreams();
    m_open = false;
}

void CFFmpegAudioSource::skipToTime(double seconds) {
    if (!m_open || !std::isfinite(seconds))
        return;
    // Far beyond any file's end, and still a valid time stamp.
    seconds = std::clamp(seconds, 0.0, 1e9);
    AVStream* stream = m_format->streams[m_stream];
    int64_t target = int64_t(seconds / av_q2d(stream->time_base));
    if (stream->start_time != AV_NOPTS_VALUE)
        target += stream->start_time;
    if (av_seek_frame(m_format, m_stream, target, AVSEEK_FLAG_BACKWARD) < 0) {
        log(1, "kmx2_ffmpeg: cannot seek in " + m_path);
        return;
    }
    avcodec_flush_buffers(m_decoder);
    // Samples the converter still holds belong to the old position.
    swr_close(m_converter);
    swr_init(m_converter);
    m_eof = false;
    m_demuxerDone = false;
    m_decoderDone = false;
    m_baseTime = seconds;
    m_framesOut = 0;
    m_skipUntil = seconds;
}

double CFFmpegAudioSource::getDuration() {
    return m_duration;
}

int32_t CFFmpegAudioSource::getBufferStatus() {
    return 100;
}

bool CFFmpegAudioSource::isEOF() {
    return m_eof;
}

void CFFmpegAudioSource::setStartTime(double seconds) {
    m_startTime = seconds;
}

double CFFmpegAudioSource::getStartTime() {
    return m_startTime;
}

P<tessel::IURI> CFFmpegAudioSource::getURI() {
    return m_uri;
}

bool CFFmpegAudioSource::isLicenceFree() {
    return true;
}

String CFFmpegAudioSource::getPluginName() {
    return String(u"kmx2_ffmpeg");
}

P<common::IAudioStreamInfos> CFFmpegAudioSource::getAudioStreamInfos() {
    return nullptr;
}

void CFFmpegAudioSource::setAudioStream(int32_t) {}

void CFFmpegAudioSource::convert(const AVFrame* frame) {
    const int inputFrames = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(m_converter, inputFrames);
    if (room <= 0)
        return;
    const int32_t width = convertedWidth(m_bytesPerSample);
    std::vector<uint8_t> converted(size_t(room) * size_t(width) * size_t(m_channels));
    uint8_t* planes[1] = {converted.data()};
    const int made = swr_convert(m_converter, planes, room,
                                 frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inputFrames);
    if (made <= 0)
        return;
    int64_t first = 0;
    if (m_skipUntil >= 0) {
        const AVStream* stream = m_format->streams[m_stream];
        const int64_t pts = frame ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
        if (pts != AV_NOPTS_VALUE) {
            double start = double(pts - (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0)) *
                           av_q2d(stream->time_base);
            first = std::max<int64_t>(0, std::llround((m_skipUntil - start) * m_sampleRate));
        }
        if (first >= made)
            return;
        m_skipUntil = -1;
    }
    const size_t frameBytes = size_t(width) * size_t(m_channels);
    const uint8_t* from = converted.data() + size_t(first) * frameBytes;
    const size_t frames = size_t(made - first);
    if (m_bytesPerSample == 3) {
        // The upper three bytes of each little-endian 32-bit sample.
        const size_t samples = frames * size_t(m_channels);
        const size_t at = m_output.size();
        m_output.resize(at + samples * 3);
        for (size_t i = 0; i < samples; ++i)
            std::copy_n(from + i * 4 + 1, 3, m_output.data() + at + i * 3);
    } else {
        m_output.insert(m_output.end(), from, from + frames * frameBytes);
    }
}

bool CFFmpegAudioSource::decodeNext() {
    int result = avcodec_receive_frame(m_decoder, m_frame);
    if (result == 0) {
        convert(m_frame);
        av_frame_unref(m_frame);
        return true;
    }
    if (result != AVERROR(EAGAIN)) {
        // Drained, or the decoder cannot go on: what the converter holds is the rest.
        if (result != AVERROR_EOF)
            log(1, "kmx2_ffmpeg: decoding " + m_path + " stopped: " + errorText(result));
        convert(nullptr);
        m_decoderDone = true;
        return false;
    }
    while (!m_demuxerDone) {
        result = av_read_frame(m_format, m_packet);
        if (result < 0) {
            m_demuxerDone = true;
            avcodec_send_packet(m_decoder, nullptr);
            return true;
        }
        if (m_packet->stream_index != m_stream) {
            av_packet_unref(m_packet);
            continue;
        }
        result = avcodec_send_packet(m_decoder, m_packet);
        av_packet_unref(m_packet);
        // A damaged packet is skipped; the decoder goes on with the next one.
        if (result == 0 || result == AVERROR(EAGAIN))
            return true;
        if (result == AVERROR_EOF) {
            m_demuxerDone = true;
            return true;
        }
    }
    // Everything was read and the drain request sent; a decoder still asking for input
    // has nothing more.
    convert(nullptr);
    m_decoderDone = true;
    return false;
}

P<audio::IAudioChunk> CFFmpegAudioSource::getNextAudioChunk() {
    if (!m_open || m_eof)
        return nullptr;
    m_output.clear();
    while (m_output.empty() && !m_decoderDone)
        decodeNext();
    if (m_decoderDone)
        m_eof = true;
    if (m_output.empty())
        return nullptr;
    const int32_t frameBytes = m_bytesPerSample * m_channels;
    const double time = m_baseTime + double(m_framesOut) / m_sampleRate;
    m_framesOut += int64_t(m_output.size()) / frameBytes;
    P<tessel::IMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(m_output.size()), m_output.data());
    return tessel::make<audio::CAudioChunk>(time, block);
}

int32_t CFFmpegAudioSource::getSampleRate() {
    return m_sampleRate;
}

int32_t CFFmpegAudioSource::getChannelCount() {
    return m_channels;
}

int32_t CFFmpegAudioSource::getBytesPerSample() {
    return m_bytesPerSample;
}

int32_t CFFmpegAudioSource::getChannelConfiguration() {
    return m_channels == 1 ? 4 : m_channels == 2 ? 3 : 0;
}

} // namespace kmx2::ffmpeg
