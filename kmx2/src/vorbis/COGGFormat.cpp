#include "kmx2/vorbis/COGGFormat.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <climits>

namespace kmx2::vorbis {

using tessel::String;

namespace {

const char16_t* const kWriter = u"COGGFormat";

enum EStage { eNothing, eInfo, eComment, eDsp, eBlock, eStream };

// One sample as a float of -1 to 1: unsigned 8-bit samples centred, wider ones by their
// upper two bytes.
inline float sampleAt(const uint8_t* p, int32_t width) {
    if (width == 1)
        return float(int32_t(p[0]) - 128) / 128.0f;
    return float(int16_t(uint16_t(p[width - 2] | (p[width - 1] << 8)))) / 32768.0f;
}

// Vorbis orders surround channels left, centre, right, surrounds, then low frequencies; our
// PCM has left, right, centre, low frequencies, surrounds.
int32_t sourceChannel(int32_t vorbisChannel, int32_t channels) {
    static const int32_t kThree[] = {0, 2, 1};
    static const int32_t kFive[] = {0, 2, 1, 3, 4};
    static const int32_t kSix[] = {0, 2, 1, 4, 5, 3};
    static const int32_t kEight[] = {0, 2, 1, 4, 5, 6, 7, 3};
    switch (channels) {
    case 3:
        return kThree[vorbisChannel];
    case 5:
        return kFive[vorbisChannel];
    case 6:
        return kSix[vorbisChannel];
    case 8:
        return kEight[vorbisChannel];
    default:
        return vorbisChannel;
    }
}

} // namespace

COGGFormat::COGGFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                       int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample) {}

COGGFormat::~COGGFormat() {
    try {
        close();
    } catch (const tessel::CException&) {
    }
    clearCodec();
}

bool COGGFormat::isOpened() {
    return m_stream && !m_stream->isClosed();
}

void COGGFormat::writePage(const ogg_page& page) {
    writeOutput(m_stream, page.header, int32_t(page.header_len), kWriter);
    writeOutput(m_stream, page.body, int32_t(page.body_len), kWriter);
}

void COGGFormat::clearCodec() {
    if (m_codecStage >= eStream)
        ogg_stream_clear(&m_oggStream);
    if (m_codecStage >= eBlock)
        vorbis_block_clear(&m_block);
    if (m_codecStage >= eDsp)
        vorbis_dsp_clear(&m_dsp);
    if (m_codecStage >= eComment)
        vorbis_comment_clear(&m_comment);
    if (m_codecStage >= eInfo)
        vorbis_info_clear(&m_info);
    m_codecStage = eNothing;
}

void COGGFormat::open() {
    logOpening(u"COGGFormat: trying to open %s");
    try {
        m_stream = openOutputStream();
    } catch (...) {
        logOpening(u"COGGFormat: error creating output stream (%s)");
        m_stream = nullptr;
        return;
    }
    try {
        clearCodec();
        m_finished = false;
        vorbis_info_init(&m_info);
        m_codecStage = eInfo;
        vorbis_comment_init(&m_comment);
        m_codecStage = eComment;
        int result;
        if (m_nominalBitRate < 0) {
            result = vorbis_encode_init_vbr(&m_info, m_channels, m_sampleRate,
                                            m_quality > 0.0 ? float(m_quality) : 1.0f);
        } else {
            if (m_channels > 0 && m_nominalBitRate / m_channels < 15000)
                m_nominalBitRate = m_channels * 15000;
            result = vorbis_encode_init(&m_info, m_channels, m_sampleRate, m_nominalBitRate, m_nominalBitRate,
                                        m_nominalBitRate);
        }
        // Without a mode the analysis below would run on an empty set-up.
        if (result != 0) {
            tessel::CStringFormat text(u"libvorbis refused %d channels at %d Hz (%d)");
            text.pushInt(m_channels).pushInt(m_sampleRate).pushInt(result);
            throw common::CKMXError(text.getString());
        }
        vorbis_analysis_init(&m_dsp, &m_info);
        m_codecStage = eDsp;
        vorbis_block_init(&m_dsp, &m_block);
        m_codecStage = eBlock;
        ogg_stream_init(&m_oggStream, 0);
        m_codecStage = eStream;
        ogg_packet identification, comment, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comment, &codebooks);
        ogg_stream_packetin(&m_oggStream, &identification);
        ogg_stream_packetin(&m_oggStream, &comment);
        ogg_stream_packetin(&m_oggStream, &codebooks);
        while (ogg_stream_flush(&m_oggStream, &m_page) != 0)
            writePage(m_page);
    } catch (const tessel::CException& error) {
        tessel::CStringFormat text(u"COGGFormat: Exception '%s' for %s");
        text.pushString(error.getMessage()).pushString(m_uri->toString());
        logText(0, text.getString());
        clearCodec();
        m_stream = nullptr;
    } catch (...) {
        logOpening(u"COGGFormat: error creating output stream (%s)");
        clearCodec();
        m_stream = nullptr;
    }
}

void COGGFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    if (!isOpened())
        throw common::CKMXError(u"COGGFormat: writeAudioChunk failed (format not open)");
    if (!chunk || m_channels <= 0 || m_bytesPerSample <= 0)
        return;
    const int32_t stride = m_channels * m_bytesPerSample;
    const int32_t frames = chunk->getSize() / stride;
    if (frames == 0)
        return;
    float** buffers = vorbis_analysis_buffer(&m_dsp, frames);
    const uint8_t* data = chunk->getData();
    for (int32_t c = 0; c < m_channels; ++c) {
        float* buffer = buffers[c];
        const uint8_t* in = data + sourceChannel(c, m_channels) * m_bytesPerSample;
        if (m_bytesPerSample == 2) {
            for (int32_t f = 0; f < frames; ++f, in += stride)
                buffer[f] = float(int16_t(uint16_t(in[0] | (in[1] << 8)))) * (1.0f / 32768.0f);
        } else {
            for (int32_t f = 0; f < frames; ++f, in += stride)
                buffer[f] = sampleAt(in, m_bytesPerSample);
        }
    }
    vorbis_analysis_wrote(&m_dsp, frames);
    flushPackets();
}

void COGGFormat::flushPackets() {
    if (!m_stream)
        throw common::CKMXError(u"error during OGG encoding");
    bool endReached = false;
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
        if (vorbis_analysis(&m_block, nullptr) != 0 || vorbis_bitrate_addblock(&m_block) != 0)
            failWriting(kWriter, u"libvorbis refused the data");
        while (vorbis_bitrate_flushpacket(&m_dsp, &m_packet) == 1) {
            ogg_stream_packetin(&m_oggStream, &m_packet);
            while (!endReached && ogg_stream_pageout(&m_oggStream, &m_page) != 0) {
                writePage(m_page);
                if (ogg_page_eos(&m_page))
                    endReached = true;
            }
        }
    }
}

void COGGFormat::close() {
    if (!m_stream || m_stream->isClosed())
        return;
    tessel::P<tessel::ISeekableIOStream> stream = m_stream;
    try {
        if (!m_finished) {
            m_finished = true;
            vorbis_analysis_wrote(&m_dsp, 0);
            flushPackets();
        }
    } catch (const tessel::CException&) {
        try {
            stream->close();
        } catch (const tessel::CException&) {
        }
        clearCodec();
        throw;
    }
    clearCodec();
    closeOutput(stream, kWriter);
}

int64_t COGGFormat::getEstimatedSizeBytes(double duration) {
    return int64_t(m_nominalBitRate / 8) * int64_t(duration);
}

void COGGFormat::setAudioQuality(double quality) {
    m_quality = quality;
}

void COGGFormat::setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) {
    auto scaled = [](int32_t value) {
        return value < 1000 ? int32_t(std::max<int64_t>(INT32_MIN, int64_t(value) * 1000)) : value;
    };
    nominal = scaled(nominal);
    minimum = scaled(minimum);
    maximum = scaled(maximum);
    m_nominalBitRate = nominal;
    m_minimumBitRate = minimum <= 0 || minimum == nominal ? -1 : minimum;
    m_maximumBitRate = maximum <= 0 || maximum == nominal ? -1 : maximum;
}

} // namespace kmx2::vorbis
