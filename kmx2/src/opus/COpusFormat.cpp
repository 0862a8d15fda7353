#include "kmx2/opus/COpusFormat.h"

#include "kmx2/common/CKMXError.h"
#include "kmx2/opus/COpusHeader.h"
#include "tessel/CStringFormat.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <opus/opus.h>

#include <cstdlib>
#include <cstring>

namespace kmx2::opus {

using tessel::P;
using tessel::String;

namespace {

const char16_t* const kWriter = u"COpusFormat";
const int32_t kPageFill = 65025;

} // namespace

int32_t COpusFormat::encoderRateFor(int32_t inputRate) {
    if (inputRate >= 44100)
        return 48000;
    if (inputRate >= 24000)
        return 24000;
    if (inputRate >= 16000)
        return 16000;
    if (inputRate >= 12000)
        return 12000;
    return 8000;
}

String COpusFormat::getOpusErrorText(int32_t code) {
    switch (code) {
    case -1:
        return u"\tOne or more invalid/out of range arguments.";
    case -2:
        return u"The mode struct passed is invalid.";
    case -3:
        return u"An internal error was detected.";
    case -4:
        return u"The compressed data passed is corrupted.";
    case -5:
        return u"Invalid/unsupported request number.";
    case -6:
        return u"An encoder or decoder structure is invalid or already freed.";
    case -7:
        return u"Memory allocation has failed.";
    default:
        return u"Unknown error";
    }
}

COpusFormat::COpusFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                         int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample),
      m_encoderRate(encoderRateFor(sampleRate)) {
    P<tessel::IMemoryManager> memory = m_context ? m_context->getMemoryManager() : nullptr;
    m_samples = tessel::make<tessel::CBufferedIOStream>(memory.get());
    // The encoder reads 16-bit samples, whatever the input width.
    m_converter = tessel::make<samplerateconverter::CSampleRateConverter>(
        sampleRate, channels, bytesPerSample, m_encoderRate, channels, 2, memory.get(), false);
}

COpusFormat::~COpusFormat() {
    try {
        close();
    } catch (const tessel::CException&) {
    }
    destroyEncoder();
}

void COpusFormat::destroyEncoder() {
    if (m_encoder) {
        opus_encoder_destroy(m_encoder);
        m_encoder = nullptr;
    }
    if (m_oggReady) {
        ogg_stream_clear(&m_oggStream);
        m_oggReady = false;
    }
}

bool COpusFormat::isOpened() {
    return m_stream && !m_stream->isClosed();
}

void COpusFormat::logCode(const char16_t* format, int32_t code) {
    tessel::CStringFormat text(format);
    text.pushInt(code).pushString(getOpusErrorText(code)).pushString(m_uri->toString());
    logText(2, text.getString());
}

void COpusFormat::writePage(const ogg_page& page) {
    writeOutput(m_stream, page.header, int32_t(page.header_len), kWriter);
    writeOutput(m_stream, page.body, int32_t(page.body_len), kWriter);
}

void COpusFormat::open() {
    logOpening(u"COpusFormat: trying to open %s");
    try {
        destroyEncoder();
        int error = 0;
        m_encoder = opus_encoder_create(m_encoderRate, m_channels, OPUS_APPLICATION_AUDIO, &error);
        if (error != 0) {
            logCode(u"COpusFormat: opus_encoder_create returned '%d' (%s) for %s", error);
            destroyEncoder();
            return;
        }
        int result = opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(m_bitRate));
        if (result != 0) {
            logCode(u"COpusFormat: opus_encoder_create returned '%d' (%s) for %s", result);
            destroyEncoder();
            return;
        }
        opus_int32 lookahead = 0;
        result = opus_encoder_ctl(m_encoder, OPUS_GET_LOOKAHEAD(&lookahead));
        if (result != 0) {
            logCode(u"COpusFormat: opus_encoder_create returned '%d' (%s) for %s", result);
            destroyEncoder();
            return;
        }
        // The header counts the samples to skip at 48 kHz; the encoder reports its own rate's.
        m_preSkip = lookahead * (48000 / m_encoderRate);
        result = ogg_stream_init(&m_oggStream, std::rand());
        if (result == -1) {
            tessel::CStringFormat text(u"COpusFormat: ogg_stream_init returned '%d' for %s");
            text.pushInt(result).pushString(m_uri->toString());
            logText(2, text.getString());
            destroyEncoder();
            return;
        }
        m_oggReady = true;

        P<tessel::IMemoryBlock> block = m_context->getMemoryManager()->allocate(1024);
        COpusHeader(m_channels, m_sampleRate, m_preSkip).write(block);
        ogg_packet packet{};
        packet.packet = block->getData();
        packet.bytes = block->getSize();
        packet.b_o_s = 1;
        ogg_stream_packetin(&m_oggStream, &packet);

        m_stream = openOutputStream();
        ogg_page page;
        while (ogg_stream_flush(&m_oggStream, &page) != 0)
            writePage(page);

        COpusTags tags{String(u"")};
        tags.add(u"ENCODER", u"kmx 2");
        P<tessel::IMemoryBlock> comments = m_context->getMemoryManager()->allocate(1024);
        tags.write(comments);
        packet = ogg_packet{};
        packet.packet = comments->getData();
        packet.bytes = comments->getSize();
        packet.packetno = 1;
        ogg_stream_packetin(&m_oggStream, &packet);
        while (ogg_stream_flush(&m_oggStream, &page) != 0)
            writePage(page);
        m_granulePosition = 0;
        m_packetCount = -1;
        m_samples->clear();
        return;
    } catch (const tessel::CException& error) {
        tessel::CStringFormat text(u"COpusFormat: Exception '%s' for %s");
        text.pushString(error.getMessage()).pushString(m_uri->toString());
        logText(0, text.getString());
    } catch (const std::exception& error) {
        tessel::CStringFormat text(u"COpusFormat: Exception '%s' for %s");
        text.pushString(tessel::fromUTF8(error.what(), int32_t(std::strlen(error.what()))))
            .pushString(m_uri->toString());
        logText(0, text.getString());
    } catch (...) {
        logOpening(u"COpusFormat: Unknown exception for %s");
    }
    if (m_stream) {
        try {
            m_stream->close();
        } catch (const tessel::CException&) {
        }
    }
    m_stream = nullptr;
    destroyEncoder();
}

void COpusFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    if (!isOpened())
        throw common::CKMXError(u"COGGFormat: writeAudioChunk failed (format not open)");
    if (!chunk || chunk->getSize() <= 0)
        return;
    P<audio::IAudioChunk> converted = m_converter->convert(chunk->getData(), chunk->getSize(), -1);
    P<tessel::IMemoryBlock> block = converted->getMemoryBlock();
    // The queue keeps the block itself; the converter hands out a new one every call.
    m_samples->appendBlock(block);
    encodeBufferedSamples(false);
}

void COpusFormat::encodeBufferedSamples(bool final) {
    const int32_t frameSamples = getFrameSamples();
    const int32_t frameBytes = m_channels * frameSamples * 2;
    P<tessel::IMemoryManager> memory = m_context->getMemoryManager();
    for (;;) {
        if (m_samples->getSize() < frameBytes && !final)
            return;
        P<tessel::IMemoryBlock> pcm = memory->allocate(frameBytes);
        const int32_t read = m_samples->read(pcm->getData(), frameBytes);
        if (read < frameBytes)
            std::memset(pcm->getData() + read, 0, size_t(frameBytes - read));
        P<tessel::IMemoryBlock> output = memory->allocate(frameBytes);
        const opus_int32 length = opus_encode(m_encoder, reinterpret_cast<const opus_int16*>(pcm->getData()),
                                              frameSamples, output->getData(), frameBytes);
        if (length < 0) {
            logCode(u"COpusFormat: opus_encode returned '%d' (%s) for %s", length);
            failWriting(kWriter, getOpusErrorText(length));
        }
        output->setSize(length);
        m_granulePosition += kGranuleStep;
        ++m_packetCount;
        ogg_packet packet{};
        packet.packet = output->getData();
        packet.bytes = length;
        packet.e_o_s = final ? 1 : 0;
        packet.granulepos = m_granulePosition;
        packet.packetno = m_packetCount + 2;
        ogg_stream_packetin(&m_oggStream, &packet);
        ogg_page page;
        if (!final) {
            if (ogg_stream_pageout_fill(&m_oggStream, &page, kPageFill) != 0)
                writePage(page);
            continue;
        }
        while (ogg_stream_flush_fill(&m_oggStream, &page, kPageFill) != 0)
            writePage(page);
        return;
    }
}

void COpusFormat::close() {
    if (m_encoder && isOpened()) {
        try {
            encodeBufferedSamples(true);
        } catch (const tessel::CException&) {
            P<tessel::ISeekableIOStream> stream = m_stream;
            m_stream = nullptr;
            try {
                stream->close();
            } catch (const tessel::CException&) {
            }
            destroyEncoder();
            m_packetCount = -1;
            m_granulePosition = 0;
            throw;
        }
    }
    destroyEncoder();
    if (isOpened())
        closeOutput(m_stream, kWriter);
    m_packetCount = -1;
    m_granulePosition = 0;
}

int64_t COpusFormat::getEstimatedSizeBytes(double) {
    return 0;
}

void COpusFormat::setAudioQuality(double) {}

void COpusFormat::setAudioBitRate(int32_t nominal, int32_t, int32_t) {
    if (nominal <= 6000)
        m_bitRate = 6000;
    else if (nominal > 510000)
        m_bitRate = 510000;
    else
        m_bitRate = nominal;
}

} // namespace kmx2::opus
