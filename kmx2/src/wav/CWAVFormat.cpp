#include "kmx2/wav/CWAVFormat.h"

#include "kmx2/common/CKMXError.h"
#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"

namespace kmx2::wav {

using tessel::String;

namespace {

const char16_t* const kWriter = u"CWAVFormat";
// The RIFF size counts 36 header bytes besides the data and must fit 32 bits.
const int64_t kMaxDataSize = int64_t(UINT32_MAX) - 36;

void putLE(uint8_t* target, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        target[i] = uint8_t(value >> (8 * i));
}

} // namespace

CWAVFormat::CWAVFormat(common::IKMXContext* context, const String& pluginName, const String& uriText,
                       int32_t sampleRate, int32_t channels, int32_t bytesPerSample)
    : CAudioFormatBase(context, pluginName, uriText, sampleRate, channels, bytesPerSample),
      m_lock(tessel::createMutex()) {}

CWAVFormat::~CWAVFormat() {
    try {
        if (isOpened())
            close();
    } catch (const tessel::CException&) {
        // A destructor cannot report a full disk; `close` did so for callers that asked.
    }
}

bool CWAVFormat::isOpened() {
    tessel::CMutexLock lock(m_lock);
    return m_opened;
}

void CWAVFormat::open() {
    tessel::CMutexLock lock(m_lock);
    logOpening(u"CWAVFormat: trying to open %s");
    try {
        m_stream = openOutputStream();
        m_opened = true;
        m_finished = false;
        m_dataSize = 0;
        uint8_t format[16];
        const uint32_t blockAlign = uint16_t(m_channels * m_bytesPerSample);
        putLE(format, 1, 2);
        putLE(format + 2, uint32_t(m_channels), 2);
        putLE(format + 4, uint32_t(m_sampleRate), 4);
        putLE(format + 8, uint32_t(m_sampleRate) * blockAlign, 4);
        putLE(format + 12, blockAlign, 2);
        putLE(format + 14, uint32_t(8 * m_bytesPerSample), 2);
        const uint8_t zero[4] = {0, 0, 0, 0};
        const uint8_t formatSize[4] = {16, 0, 0, 0};
        m_stream->write("RIFF", 4);
        m_riffSizeMarker = m_stream->createMarker();
        m_stream->write(zero, 4);
        m_stream->write("WAVE", 4);
        m_stream->write("fmt ", 4);
        m_stream->write(formatSize, 4);
        m_stream->write(format, 14);
        m_stream->write(format + 14, 2);
        m_stream->write("data", 4);
        m_dataSizeMarker = m_stream->createMarker();
        m_stream->write(zero, 4);
        m_dataStart = m_stream->getPosition();
    } catch (const tessel::CException& error) {
        tessel::CStringFormat text(u"CWAVFormat: Exception '%s' for %s");
        text.pushString(error.getMessage()).pushString(m_uri->toString());
        logText(0, text.getString());
        m_opened = false;
        m_stream = nullptr;
    } catch (...) {
        logOpening(u"CWAVFormat: error creating output stream (%s)");
        m_opened = false;
        m_stream = nullptr;
    }
}

void CWAVFormat::close() {
    tessel::CMutexLock lock(m_lock);
    closeLocked();
}

void CWAVFormat::closeLocked() {
    if (m_stream && !m_stream->isClosed()) {
        tessel::P<tessel::ISeekableIOStream> stream = m_stream;
        // The writer counts as closed whatever happens below, so a failed close is reported once.
        m_stream = nullptr;
        m_opened = false;
        if (!m_finished) {
            m_finished = true;
            try {
                const int64_t end = stream->getPosition();
                uint8_t size[4];
                stream->resetToMarker(m_dataSizeMarker);
                putLE(size, uint32_t(end - m_dataStart), 4);
                stream->write(size, 4);
                stream->resetToMarker(m_riffSizeMarker);
                putLE(size, uint32_t(end - 8), 4);
                stream->write(size, 4);
            } catch (const tessel::CException& error) {
                try {
                    stream->close();
                } catch (const tessel::CException&) {
                }
                failWriting(kWriter, error.getMessage());
            }
        }
        closeOutput(stream, kWriter);
    }
    m_opened = false;
}

int64_t CWAVFormat::getEstimatedSizeBytes(double duration) {
    const int32_t bytesPerSecond = m_sampleRate * m_channels * m_bytesPerSample;
    return int64_t(double(bytesPerSecond) * duration) + 1024;
}

void CWAVFormat::setAudioQuality(double quality) {
    m_quality = quality;
}

void CWAVFormat::setAudioBitRate(int32_t nominal, int32_t minimum, int32_t maximum) {
    m_nominalBitRate = nominal;
    m_minimumBitRate = minimum;
    m_maximumBitRate = maximum;
}

void CWAVFormat::writeAudioChunk(audio::IAudioChunk* chunk) {
    tessel::CMutexLock lock(m_lock);
    if (!m_opened)
        throw common::CKMXError(u"CWAVFormat: writeAudioChunk failed (format not open)");
    if (!chunk)
        return;
    const int32_t size = chunk->getSize();
    if (m_dataSize + size > kMaxDataSize)
        throw common::CKMXError(u"CWAVFormat: writeAudioChunk failed (file would exceed 4 GiB)");
    writeOutput(m_stream, chunk->getData(), size, kWriter);
    m_dataSize += size;
}

} // namespace kmx2::wav
