#include "wmf/wmf.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cerrno>

namespace wmf {

namespace {

const char16_t* const kCodecName = u"Windows Media Audio 9.2";
const uint32_t kBitRates[] = {32000, 48000, 64000, 96000, 128000, 160000, 192000};
const uint32_t kRates[] = {22050, 32000, 44100, 48000};
const uint32_t kQualities[] = {10, 25, 50, 75, 90, 98};

// Mono first, then stereo, each by rising rate: at equal distance the format search keeps
// the first unless a later one suits the writer better.
std::vector<SCodecFormat> buildFormats(bool vbr) {
    std::vector<SCodecFormat> formats;
    auto add = [&](uint32_t bitRate, uint16_t channels, uint32_t rate, uint32_t quality) {
        SCodecFormat format;
        format.bitRate = bitRate;
        format.vbr = vbr;
        format.wave.formatTag = 0x0161;
        format.wave.channels = channels;
        format.wave.samplesPerSec = rate;
        format.wave.avgBytesPerSec = vbr ? (((bitRate / 8) & ~0xFFu) | quality) : bitRate / 8;
        format.wave.blockAlign = uint16_t(channels * 2048 / 8);
        format.wave.bitsPerSample = 16;
        formats.push_back(format);
    };
    if (vbr) {
        for (uint32_t quality : kQualities)
            for (uint16_t channels = 1; channels <= 2; ++channels)
                for (uint32_t rate : kRates)
                    add(bitRateForQuality(quality, channels), channels, rate, quality);
    } else {
        for (uint32_t bitRate : kBitRates)
            for (uint16_t channels = 1; channels <= 2; ++channels)
                for (uint32_t rate : kRates)
                    add(bitRate, channels, rate, 0);
    }
    return formats;
}

class CCodecInfo : public ICodecInfo {
public:
    HRESULT getCodecInfoCount(EMediaType type, uint32_t* count) override {
        if (!count)
            return E_INVALIDARG;
        *count = type == EMediaType::eAudio ? 1 : 0;
        return S_OK;
    }
    HRESULT getCodecName(EMediaType type, uint32_t codec, std::u16string* name) override {
        if (!name || type != EMediaType::eAudio || codec != 0)
            return E_INVALIDARG;
        *name = kCodecName;
        return S_OK;
    }
    HRESULT setCodecEnumerationSetting(EMediaType type, uint32_t codec, const std::u16string& name,
                                       uint32_t value) override {
        if (type != EMediaType::eAudio || codec != 0)
            return E_INVALIDARG;
        if (name == u"_VBRENABLED")
            m_vbr = value != 0;
        else if (name != u"_PASSESUSED")
            return NS_E_UNSUPPORTED_PROPERTY;
        return S_OK;
    }
    HRESULT getCodecFormatCount(EMediaType type, uint32_t codec, uint32_t* count) override {
        if (!count || type != EMediaType::eAudio || codec != 0)
            return E_INVALIDARG;
        *count = uint32_t(formats().size());
        return S_OK;
    }
    HRESULT getCodecFormatBitrate(EMediaType type, uint32_t codec, uint32_t format, uint32_t* bitRate) override {
        if (!bitRate || type != EMediaType::eAudio || codec != 0 || format >= formats().size())
            return E_INVALIDARG;
        *bitRate = formats()[format].bitRate;
        return S_OK;
    }
    HRESULT getCodecFormatMediaType(EMediaType type, uint32_t codec, uint32_t format, SCodecFormat* out) override {
        if (!out || type != EMediaType::eAudio || codec != 0 || format >= formats().size())
            return E_INVALIDARG;
        *out = formats()[format];
        return S_OK;
    }

private:
    const std::vector<SCodecFormat>& formats() { return m_vbr ? m_vbrFormats : m_cbrFormats; }

    bool m_vbr = false;
    std::vector<SCodecFormat> m_cbrFormats = buildFormats(false);
    std::vector<SCodecFormat> m_vbrFormats = buildFormats(true);
};

HRESULT fromAVError(int error) {
    if (error == AVERROR(EACCES) || error == AVERROR(EPERM))
        return E_ACCESSDENIED;
    if (error == AVERROR(ENOMEM))
        return E_OUTOFMEMORY;
    if (error < 0 && error > -4096)
        return fromErrno(-error);
    return E_FAIL;
}

} // namespace

std::unique_ptr<ICodecInfo> createCodecInfo() {
    return std::make_unique<CCodecInfo>();
}

uint32_t bitRateForQuality(uint32_t quality, uint32_t channels) {
    static const uint32_t kStereo[] = {48000, 64000, 96000, 128000, 160000, 192000};
    size_t best = 0;
    for (size_t i = 0; i < std::size(kQualities); ++i) {
        const uint32_t distance = quality > kQualities[i] ? quality - kQualities[i] : kQualities[i] - quality;
        const uint32_t bestDistance =
            quality > kQualities[best] ? quality - kQualities[best] : kQualities[best] - quality;
        if (distance < bestDistance)
            best = i;
    }
    return channels == 1 ? std::max<uint32_t>(32000, kStereo[best] / 2) : kStereo[best];
}

struct CWriter::SState {
    SProfile profile;
    bool hasProfile = false;
    bool inputSet = false;
    SWaveFormat input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int64_t nextPts = 0;
    bool writing = false;
    bool headerWritten = false;

    ~SState() {
        swr_free(&resampler);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format)
            avformat_free_context(format);
        if (io)
            avio_closep(&io);
    }

    HRESULT drain() {
        for (;;) {
            int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return S_OK;
            if (result < 0)
                return fromAVError(result);
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            if (result < 0)
                return fromAVError(result);
        }
    }

    // Encodes whole frames from the queue; with `all` the last one is completed with silence.
    HRESULT encodeQueued(bool all) {
        const int frameSize = codec->frame_size;
        while (av_audio_fifo_size(fifo) >= frameSize || (all && av_audio_fifo_size(fifo) > 0)) {
            av_frame_unref(frame);
            frame->nb_samples = frameSize;
            frame->format = codec->sample_fmt;
            frame->sample_rate = codec->sample_rate;
            av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
            if (av_frame_get_buffer(frame, 0) < 0)
                return E_OUTOFMEMORY;
            const int read = av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), frameSize);
            if (read < frameSize)
                av_samples_set_silence(frame->data, read, frameSize - read, codec->ch_layout.nb_channels,
                                       codec->sample_fmt);
            frame->pts = nextPts;
            nextPts += frameSize;
            int result = avcodec_send_frame(codec, frame);
            if (result < 0)
                return fromAVError(result);
            if (HRESULT hr = drain(); hr < 0)
                return hr;
        }
        return S_OK;
    }

    HRESULT queue(const uint8_t** in, int frames) {
        const int room = swr_get_out_samples(resampler, frames);
        if (room < 0)
            return E_FAIL;
        uint8_t** planes = nullptr;
        if (av_samples_alloc_array_and_samples(&planes, nullptr, codec->ch_layout.nb_channels, std::max(room, 1),
                                               codec->sample_fmt, 0) < 0)
            return E_OUTOFMEMORY;
        const int made = swr_convert(resampler, planes, room, in, frames);
        HRESULT hr = made < 0 ? E_FAIL : S_OK;
        if (made > 0 && av_audio_fifo_write(fifo, reinterpret_cast<void**>(planes), made) < made)
            hr = E_OUTOFMEMORY;
        av_freep(&planes[0]);
        av_freep(&planes);
        return hr;
    }
};

CWriter::CWriter() : m_state(std::make_unique<SState>()) {}

CWriter::~CWriter() = default;

HRESULT createWriter(std::unique_ptr<CWriter>* writer) {
    if (!writer)
        return E_INVALIDARG;
    *writer = std::make_unique<CWriter>();
    return S_OK;
}

HRESULT CWriter::setProfile(const SProfile& profile) {
    if (m_state->writing)
        return E_UNEXPECTED;
    m_state->profile = profile;
    m_state->hasProfile = true;
    return S_OK;
}

HRESULT CWriter::getInputCount(uint32_t* count) {
    if (!count)
        return E_INVALIDARG;
    if (!m_state->hasProfile)
        return E_UNEXPECTED;
    *count = uint32_t(m_state->profile.streams.size());
    return S_OK;
}

HRESULT CWriter::getInputType(uint32_t input, EMediaType* type) {
    if (!type || input >= m_state->profile.streams.size())
        return E_INVALIDARG;
    *type = m_state->profile.streams[input].format.majorType;
    return S_OK;
}

HRESULT CWriter::setInputFormat(uint32_t input, const SWaveFormat& format) {
    if (input >= m_state->profile.streams.size() || format.formatTag != 1 || format.bitsPerSample != 16 ||
        format.channels == 0 || format.samplesPerSec == 0)
        return E_INVALIDARG;
    m_state->input = format;
    m_state->inputSet = true;
    return S_OK;
}

HRESULT CWriter::setOutputFilename(const std::string& path) {
    if (path.empty())
        return E_INVALIDARG;
    if (m_state->io)
        avio_closep(&m_state->io);
    // The file is created here, so a folder without write access shows at once.
    const int result = avio_open(&m_state->io, path.c_str(), AVIO_FLAG_WRITE);
    return result < 0 ? fromAVError(result) : S_OK;
}

HRESULT CWriter::beginWriting() {
    SState& s = *m_state;
    if (s.writing || !s.io || !s.inputSet || s.profile.streams.empty())
        return E_UNEXPECTED;
    const SStreamConfig& config = s.profile.streams[0];
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (!encoder)
        return E_FAIL;
    if (avformat_alloc_output_context2(&s.format, nullptr, "asf", nullptr) < 0 || !s.format)
        return E_FAIL;
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.codec = avcodec_alloc_context3(encoder);
    s.stream = avformat_new_stream(s.format, nullptr);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.codec || !s.stream || !s.frame || !s.packet)
        return E_OUTOFMEMORY;
    const int channels = config.format.wave.channels ? config.format.wave.channels : s.input.channels;
    const int rate = int(config.format.wave.samplesPerSec ? config.format.wave.samplesPerSec : s.input.samplesPerSec);
    av_channel_layout_default(&s.codec->ch_layout, channels);
    s.codec->sample_rate = rate;
    s.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s.codec->bit_rate = config.vbr ? bitRateForQuality(config.vbrQuality, uint32_t(channels))
                                   : (config.format.bitRate ? config.format.bitRate : config.bitRate);
    s.codec->time_base = AVRational{1, rate};
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(s.codec, encoder, nullptr);
    if (result < 0)
        return fromAVError(result);
    if (avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0)
        return E_FAIL;
    s.stream->time_base = s.codec->time_base;

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, s.input.channels);
    result = swr_alloc_set_opts2(&s.resampler, &s.codec->ch_layout, AV_SAMPLE_FMT_FLTP, rate, &inLayout,
                                 AV_SAMPLE_FMT_S16, int(s.input.samplesPerSec), 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (result < 0 || swr_init(s.resampler) < 0)
        return E_FAIL;
    s.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, s.codec->frame_size > 0 ? s.codec->frame_size : 2048);
    if (!s.fifo)
        return E_OUTOFMEMORY;
    result = avformat_write_header(s.format, nullptr);
    if (result < 0)
        return fromAVError(result);
    s.headerWritten = true;
    s.writing = true;
    return S_OK;
}

HRESULT CWriter::writeSample(uint32_t input, int64_t, const void* data, uint32_t size) {
    SState& s = *m_state;
    if (!s.writing)
        return E_UNEXPECTED;
    if (input != 0 || (!data && size > 0))
        return E_INVALIDARG;
    const uint32_t frameBytes = uint32_t(s.input.channels) * 2;
    const int frames = int(size / frameBytes);
    if (frames == 0)
        return S_OK;
    const uint8_t* in[] = {static_cast<const uint8_t*>(data)};
    if (HRESULT hr = s.queue(in, frames); hr < 0)
        return hr;
    return s.encodeQueued(false);
}

HRESULT CWriter::endWriting() {
    SState& s = *m_state;
    if (!s.writing)
        return E_UNEXPECTED;
    s.writing = false;
    HRESULT hr = s.queue(nullptr, 0);
    if (hr >= 0)
        hr = s.encodeQueued(true);
    if (hr >= 0) {
        const int result = avcodec_send_frame(s.codec, nullptr);
        hr = result < 0 ? fromAVError(result) : s.drain();
    }
    if (hr >= 0 && av_write_trailer(s.format) < 0)
        hr = E_FAIL;
    if (s.io) {
        avio_flush(s.io);
        if (s.io->error < 0 && hr >= 0)
            hr = fromAVError(s.io->error);
        if (avio_closep(&s.io) < 0 && hr >= 0)
            hr = E_FAIL;
    }
    return hr;
}

} // namespace wmf
