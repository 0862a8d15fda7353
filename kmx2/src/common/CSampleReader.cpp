#include "kmx2/common/CSampleReader.h"

#include "kmx2/audio/CAudioChunk.h"
#include "kmx2/common/CKMXError.h"
#include "tessel/CMemoryBlock.h"

#include <limits>

namespace kmx2::common {

using tessel::P;

CSampleReader::CSampleReader(IKMXContext* context, IAudioSource* source) : m_source(source), m_context(context) {
    if (!m_source)
        throw CKMXError(u"CSampleReader: no source");
    if (!m_source->isOpened()) {
        m_source->open();
        m_frameSize = m_source->getBytesPerSample() * m_source->getChannelCount();
        m_source->close();
    } else {
        m_frameSize = m_source->getBytesPerSample() * m_source->getChannelCount();
    }
    if (m_frameSize <= 0)
        throw CKMXError(u"CSampleReader: the source reports no audio format");
    P<tessel::IMemoryManager> memory = m_context ? m_context->getMemoryManager() : nullptr;
    m_buffer = tessel::make<tessel::CBufferedIOStream>(memory.get());
}

CSampleReader::~CSampleReader() {
    try {
        if (m_source && m_source->isOpened())
            m_source->close();
    } catch (...) {
        // A source that fails to close leaves nothing for a reader to undo.
    }
}

P<audio::IAudioChunk> CSampleReader::readChunk(int32_t frames) {
    if (frames <= 0)
        return nullptr;
    const int64_t wanted = int64_t(m_frameSize) * frames;
    if (wanted > std::numeric_limits<int32_t>::max())
        throw CKMXError(u"CSampleReader: too many frames asked for at once");
    while (m_buffer->getSize() < wanted) {
        if (m_source->isEOF())
            break;
        P<audio::IAudioChunk> chunk = m_source->getNextAudioChunk();
        // An empty chunk brings the end no closer than none at all.
        if (!chunk || chunk->getSize() <= 0) {
            if (!m_source->isEOF())
                throw CKMXError(u"CSampleReader: AudioChunk=NULL but Source is not EOF!");
            continue;
        }
        m_buffer->write(chunk->getData(), chunk->getSize());
    }
    if (m_buffer->getSize() == 0)
        return nullptr;
    const int32_t rate = m_source->getSampleRate();
    if (rate <= 0)
        throw CKMXError(u"CSampleReader: the source reports no sample rate");
    const double time = double(m_framesDelivered) / double(rate);
    P<tessel::IMemoryManager> memory = m_context ? m_context->getMemoryManager() : nullptr;
    P<tessel::IMemoryBlock> block =
        memory ? memory->allocate(int32_t(wanted)) : tessel::make<tessel::CMemoryBlock>(int32_t(wanted));
    const int32_t read = m_buffer->read(block->getData(), int32_t(wanted));
    block->setSize(read);
    m_framesDelivered += read / m_frameSize;
    return tessel::make<audio::CAudioChunk>(time, block);
}

bool CSampleReader::hasMore() {
    if (!m_source->isOpened())
        return false;
    if (m_buffer->getSize() > 0)
        return true;
    return !m_source->isEOF();
}

} // namespace kmx2::common
