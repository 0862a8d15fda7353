#include "kmx2/flac/CFLACFormat.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <vector>

namespace kmx2::flac {

using tessel::String;

namespace {

const char16_t* const kWriter = u"CFLACFormat";

String whatText(const std::exception& error) {
    const char* what = error.what();
    return tessel::fromUTF8(what, int32_t(std::strlen(what)));
}

} // namespace

CFLACFormat::CFLACFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                         int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample) {}

CFLACFormat::~CFLACFormat() {
    try {
        close();
    } catch (const tessel::CException&) {
        // Reported to callers that closed; a destructor cannot.
    }
    deleteEncoder();
}

void CFLACFormat::logWithUri(const char16_t* format, const String* extra) {
    tessel::CStringFormat text(format);
    text.pushString(m_uri->toString());
    if (extra)
        text.pushString(*extra);
    logText(2, text.getString());
}

void CFLACFormat::deleteEncoder() {
    if (m_encoder) {
        FLAC__stream_encoder_delete(m_encoder);
        m_encoder = nullptr;
    }
}

bool CFLACFormat::isOpened() {
    return m_stream && !m_stream->isClosed() && m_encoder;
}

void CFLACFormat::open() {
    logOpening(u"CFLACFormat: trying to open %s");
    try {
        m_stream = openOutputStream();
    } catch (const std::exception& error) {
        const String what = whatText(error);
        logWithUri(u"CFLACFormat: error creating output stream (%s)\n%s", &what);
        m_stream = nullptr;
        return;
    } catch (...) {
        logWithUri(u"CFLACFormat: error creating output stream (%s)");
        m_stream = nullptr;
        return;
    }
    try {
        deleteEncoder();
        m_finished = false;
        m_encoder = FLAC__stream_encoder_new();
        if (!m_encoder)
            throw common::CKMXError(u"FLAC__stream_encoder_new failed");
        FLAC__stream_encoder_set_channels(m_encoder, uint32_t(m_channels));
        FLAC__stream_encoder_set_sample_rate(m_encoder, uint32_t(m_sampleRate));
        FLAC__stream_encoder_set_bits_per_sample(m_encoder, uint32_t(8 * m_bytesPerSample));
        if (m_channels == 2)
            FLAC__stream_encoder_set_do_mid_side_stereo(m_encoder, true);
        FLAC__stream_encoder_set_max_lpc_order(m_encoder, 8);
        FLAC__stream_encoder_set_min_residual_partition_order(m_encoder, 3);
        FLAC__stream_encoder_set_max_residual_partition_order(m_encoder, 3);
        FLAC__stream_encoder_set_blocksize(m_encoder, 4608);
        if (FLAC__stream_encoder_init_stream(m_encoder, &CFLACFormat::writeHandler, &CFLACFormat::seekHandler,
                                             &CFLACFormat::tellHandler, nullptr,
                                             this) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
            logWithUri(u"CFLACFormat: error init stream (%s)");
    } catch (const std::exception& error) {
        const String what = whatText(error);
        logWithUri(u"CFLACFormat: error starting encoder (%s)\n%s", &what);
        deleteEncoder();
        m_stream = nullptr;
    } catch (...) {
        logWithUri(u"CFLACFormat: error starting encoder (%s)");
        deleteEncoder();
        m_stream = nullptr;
    }
}

void CFLACFormat::close() {
    if (m_stream && !m_stream->isClosed()) {
        // libFLAC flushes the last block and rewrites the stream header through the callbacks.
        bool finishedWell = true;
        if (!m_finished) {
            m_finished = true;
            if (m_encoder) {
                m_callbackError = String();
                finishedWell = FLAC__stream_encoder_finish(m_encoder);
            }
        }
        tessel::P<tessel::ISeekableIOStream> stream = m_stream;
        m_stream = nullptr;
        try {
            stream->close();
        } catch (const tessel::CException& error) {
            deleteEncoder();
            failWriting(kWriter, error.getMessage());
        }
        deleteEncoder();
        if (!finishedWell)
            failWriting(kWriter, m_callbackError.get() && !m_callbackError->isNull() ? m_callbackError
                                                                                    : String(u"the encoder could not finish"));
    }
    m_stream = nullptr;
    deleteEncoder();
}

int64_t CFLACFormat::getEstimatedSizeBytes(double duration) {
    struct SRate {
        int32_t rate, mono, other;
    };
    static const SRate kRates[] = {{16000, 180000, 350000}, {22050, 230000, 465000}, {32000, 320000, 620000},
                                   {44100, 410000, 785000}, {48000, 430000, 815000}};
    int32_t bitRate = 800000;
    for (const SRate& rate : kRates)
        if (rate.rate == m_sampleRate)
            bitRate = m_channels == 1 ? rate.mono : rate.other;
    return int64_t(bitRate / 8) * int64_t(duration);
}

void CFLACFormat::setAudioQuality(double) {}

void CFLACFormat::setAudioBitRate(int32_t, int32_t, int32_t) {}

void CFLACFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    if (!isOpened())
        throw common::CKMXError(u"error during FLAC encoding");
    if (!chunk || m_channels <= 0 || m_bytesPerSample <= 0)
        return;
    const int32_t width = m_bytesPerSample;
    const int32_t frames = chunk->getSize() / (m_channels * width);
    const int32_t samples = frames * m_channels;
    tessel::P<tessel::IMemoryBlock> block = m_context->getMemoryManager()->allocate(samples * 4);
    FLAC__int32* out = reinterpret_cast<FLAC__int32*>(block->getData());
    const uint8_t* in = chunk->getData();
    if (width == 2) {
        for (int32_t i = 0; i < samples; ++i, in += 2)
            out[i] = int16_t(uint16_t(in[0] | (in[1] << 8)));
    } else {
        // Unsigned 8-bit samples are centred; wider ones are little-endian and signed.
        for (int32_t i = 0; i < samples; ++i, in += width) {
            if (width == 1) {
                out[i] = int32_t(in[0]) - 128;
                continue;
            }
            uint32_t value = 0;
            for (int32_t b = 0; b < width && b < 4; ++b)
                value |= uint32_t(in[b]) << (8 * b);
            const int shift = 32 - 8 * std::min(width, 4);
            out[i] = int32_t(value << shift) >> shift;
        }
    }
    if (!m_encoder || frames == 0)
        return;
    m_callbackError = String();
    if (!FLAC__stream_encoder_process_interleaved(m_encoder, out, uint32_t(frames))) {
        logWithUri(u"CFLACFormat: error process interleaved (%s)");
        String reason = m_callbackError;
        if (!reason.get() || reason->isNull()) {
            const char* state = FLAC__stream_encoder_get_resolved_state_string(m_encoder);
            reason = tessel::fromUTF8(state, int32_t(std::strlen(state)));
        }
        failWriting(kWriter, reason);
    }
}

FLAC__StreamEncoderWriteStatus CFLACFormat::writeHandler(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                                         size_t bytes, uint32_t, uint32_t, void* clientData) {
    CFLACFormat* self = static_cast<CFLACFormat*>(clientData);
    try {
        if (!self->m_stream)
            throw common::CKMXError(u"no output stream");
        self->m_stream->write(buffer, int32_t(bytes));
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    } catch (const tessel::CException& error) {
        self->m_callbackError = error.getMessage();
        self->logWithUri(u"CFLACFormat: writeHandler %s");
    } catch (const std::exception& error) {
        self->m_callbackError = whatText(error);
        self->logWithUri(u"CFLACFormat: writeHandler %s\n%s", &self->m_callbackError);
    } catch (...) {
        self->logWithUri(u"CFLACFormat: writeHandler %s");
    }
    return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

FLAC__StreamEncoderSeekStatus CFLACFormat::seekHandler(const FLAC__StreamEncoder*, FLAC__uint64 absoluteByteOffset,
                                                       void* clientData) {
    CFLACFormat* self = static_cast<CFLACFormat*>(clientData);
    try {
        if (!self->m_stream)
            throw common::CKMXError(u"no output stream");
        self->m_stream->seek(int64_t(absoluteByteOffset));
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    } catch (const tessel::CException& error) {
        self->m_callbackError = error.getMessage();
        self->logWithUri(u"CFLACFormat: seekHandler %s\n%s", &self->m_callbackError);
    } catch (const std::exception& error) {
        self->m_callbackError = whatText(error);
        self->logWithUri(u"CFLACFormat: seekHandler %s\n%s", &self->m_callbackError);
    } catch (...) {
        self->logWithUri(u"CFLACFormat: seekHandler %s");
    }
    return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

FLAC__StreamEncoderTellStatus CFLACFormat::tellHandler(const FLAC__StreamEncoder*, FLAC__uint64* absoluteByteOffset,
                                                       void* clientData) {
    CFLACFormat* self = static_cast<CFLACFormat*>(clientData);
    try {
        if (!self->m_stream)
            throw common::CKMXError(u"no output stream");
        *absoluteByteOffset = FLAC__uint64(self->m_stream->getPosition());
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    } catch (const tessel::CException& error) {
        self->m_callbackError = error.getMessage();
        self->logWithUri(u"CFLACFormat: tellHandler %s");
    } catch (const std::exception& error) {
        self->m_callbackError = whatText(error);
        self->logWithUri(u"CFLACFormat: tellHandler %s\n%s", &self->m_callbackError);
    } catch (...) {
        self->logWithUri(u"CFLACFormat: tellHandler %s");
    }
    return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
}

} // namespace kmx2::flac
