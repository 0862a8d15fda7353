#include "kmx2/ape/CApeFormat.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CStringFormat.h"
#include "tessel/IStreamManager.h"

#include <mutex>

namespace APE {

namespace {

std::mutex g_factoryMutex;
FCreateCompressor g_factory;

} // namespace

int FillWaveFormatEx(WAVEFORMATEX* format, int sampleRate, int bitsPerSample, int channels) {
    if (!format)
        return -1;
    format->cbSize = 0;
    format->nSamplesPerSec = uint32_t(sampleRate);
    format->wBitsPerSample = uint16_t(bitsPerSample);
    format->nChannels = uint16_t(channels);
    format->wFormatTag = 1;
    format->nBlockAlign = uint16_t((bitsPerSample / 8) * channels);
    format->nAvgBytesPerSec = format->nBlockAlign * format->nSamplesPerSec;
    return 0;
}

void setCompressorFactory(FCreateCompressor factory) {
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

IAPECompress* CreateIAPECompress() {
    std::lock_guard lock(g_factoryMutex);
    return g_factory ? g_factory() : nullptr;
}

} // namespace APE

namespace kmx2::ape {

using tessel::String;

namespace {

// The compressor's "error" result, and the code of a missing compressor.
const int kError = -1;
// Audio bytes the compressor is told to expect at most; 2000 is its normal level.
const int64_t kMaxAudioBytes = 0x32000000;
const int kCompressionLevel = 2000;

} // namespace

CApeIo::CApeIo(tessel::IURI* uri) : m_uri(uri ? uri->clone() : nullptr) {}

int CApeIo::Open(const char16_t*, bool openReadOnly) {
    try {
        tessel::P<tessel::IStreamManager> manager = tessel::getStreamManager();
        if (openReadOnly) {
            m_input = manager->createSeekableInStream(*m_uri, tessel::eShareRead);
            m_stream = nullptr;
        } else {
            // An old, longer file would keep its tail otherwise.
            m_stream = manager->createSeekableIOStream(*m_uri, tessel::eShareExclusive,
                                                       m_emptied ? tessel::eOpenAlways : tessel::eCreateAlways, false);
            m_emptied = true;
            m_input = nullptr;
        }
        return 0;
    } catch (const tessel::CException&) {
        return kError;
    }
}

int CApeIo::Close() {
    m_input = nullptr;
    m_stream = nullptr;
    return 0;
}

int CApeIo::Read(void* buffer, unsigned int bytes, unsigned int* bytesRead) {
    if (!m_input && !m_stream && Open(nullptr, true) != 0)
        return kError;
    try {
        const int32_t count = int32_t(std::min<unsigned int>(bytes, INT32_MAX));
        const int32_t read = m_stream ? m_stream->read(buffer, count) : m_input->read(buffer, count);
        if (bytesRead)
            *bytesRead = unsigned(std::max(read, 0));
        return 0;
    } catch (const tessel::CException&) {
        return kError;
    }
}

int CApeIo::Write(const void* buffer, unsigned int bytes, unsigned int* bytesWritten) {
    if (!m_input && !m_stream && Open(nullptr, false) != 0)
        return kError;
    if (!m_stream)
        throw tessel::CCastError(m_input.get(), typeid(tessel::IOutStream));
    try {
        m_stream->write(buffer, int32_t(std::min<unsigned int>(bytes, INT32_MAX)));
    } catch (const tessel::CException&) {
        // A full disk reaches the compressor as its error result.
        return kError;
    }
    if (bytesWritten)
        *bytesWritten = bytes;
    return 0;
}

int CApeIo::Seek(int32_t distance, unsigned int method) {
    if (!m_input && !m_stream && Open(nullptr, true) != 0)
        return kError;
    try {
        const int64_t offset = distance;
        if (m_stream) {
            if (method == 1)
                m_stream->seekRelative(offset);
            else if (method == 2)
                m_stream->seekFromEnd(offset);
            else
                m_stream->seek(offset);
        } else {
            if (method == 1)
                m_input->seekRelative(offset);
            else if (method == 2)
                m_input->seekFromEnd(offset);
            else
                m_input->seek(offset);
        }
        return 0;
    } catch (const tessel::CException&) {
        return kError;
    }
}

int CApeIo::Create(const char16_t*) {
    return 0;
}

int CApeIo::Delete() {
    return 0;
}

int CApeIo::SetEOF() {
    return 0;
}

uint32_t CApeIo::GetPosition() {
    if (m_stream)
        return uint32_t(m_stream->getPosition());
    return m_input ? uint32_t(m_input->getPosition()) : 0;
}

uint32_t CApeIo::GetSize() {
    if (m_stream)
        return uint32_t(m_stream->getSize());
    return m_input ? uint32_t(m_input->getSize()) : 0;
}

int CApeIo::GetName(char16_t*) {
    return 0;
}

CApeFormat::CApeFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                       int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample) {}

CApeFormat::~CApeFormat() {
    try {
        close();
    } catch (const tessel::CException&) {
        // The file stays unfinished; nothing more can be done without a caller.
    }
    m_compressor.reset();
    m_io.reset();
}

bool CApeFormat::isOpened() {
    return m_io != nullptr;
}

void CApeFormat::open() {
    if (m_io)
        throw common::CKMXError(u"format is already open");
    auto io = std::make_shared<CApeIo>(m_uri);
    logOpening(u"CApeFormat: trying to open %s");
    APE::WAVEFORMATEX format{};
    APE::FillWaveFormatEx(&format, m_sampleRate, 8 * m_bytesPerSample, m_channels);
    std::unique_ptr<APE::IAPECompress> compressor(APE::CreateIAPECompress());
    const int result = compressor ? compressor->StartEx(io.get(), &format, kMaxAudioBytes, kCompressionLevel,
                                                        nullptr, -1)
                                  : kError;
    if (result != 0) {
        // A compressor that did not start leaves the writer closed.
        compressor.reset();
        io->Close();
        tessel::CStringFormat text(u"could not create ape compressor: Errorcode: %d");
        text.pushInt(result);
        throw common::CKMXError(text.getString());
    }
    m_io = std::move(io);
    m_compressor = std::move(compressor);
}

void CApeFormat::close() {
    if (!m_io)
        return;
    const int result = m_compressor->Finish(nullptr, 0, 0);
    if (result != 0) {
        tessel::CStringFormat text(u"could not finish ape compressor: Errorcode: %d");
        text.pushInt(result);
        throw common::CKMXError(text.getString());
    }
    m_compressor.reset();
    m_io.reset();
}

int64_t CApeFormat::getEstimatedSizeBytes(double) {
    return -1;
}

void CApeFormat::setAudioQuality(double) {}

void CApeFormat::setAudioBitRate(int32_t, int32_t, int32_t) {}

void CApeFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    if (!m_io)
        throw common::CKMXError(u"error during APE encoding");
    if (!chunk)
        return;
    const int result = m_compressor->AddData(chunk->getData(), chunk->getSize());
    if (result != 0) {
        tessel::CStringFormat text(u"error during APE encoding: Errorcode: %d");
        text.pushInt(result);
        throw common::CKMXError(text.getString());
    }
}

} // namespace kmx2::ape
