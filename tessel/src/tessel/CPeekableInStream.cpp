#include "tessel/CPeekableInStream.h"

#include "tessel/CException.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/ISignal.h"
#include "tessel/IURI.h"
#include "tessel/streamChecks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tessel {

namespace {

// A first look-ahead block never starts larger than this; it grows as bytes arrive, so a
// large hint does not allocate memory the stream may never fill.
constexpr int32_t kMaxInitialBuffer = 64 * 1024;
// Pieces in which `find` peeks, so a short stream with a large limit stays cheap.
constexpr int32_t kFindChunk = 64 * 1024;

} // namespace

CPeekableInStream::CPeekableInStream(IInStream* base)
    : m_base(base), m_memoryManager(make<CMemoryManager>(CMemoryManager::kMaxClassCount)) {
    if (!m_base)
        throw CInvalidArgError(u"no stream", u"CPeekableInStream::CPeekableInStream", nullptr,
                               &typeid(CPeekableInStream));
}

CPeekableInStream::~CPeekableInStream() = default;

void CPeekableInStream::beginPeek(int32_t sizeHint) {
    if (!m_buffer) {
        P<IMemoryBlock> block = m_memoryManager->allocate(std::clamp(sizeHint, 0, kMaxInitialBuffer));
        block->setSize(0);
        m_buffer = make<CMemoryIOStream>(block);
    } else if (m_savedReadPosition < 0 && m_buffer->isEnd()) {
        // Everything held was consumed; starting over keeps the buffer from growing with
        // bytes that can never be read again.
        m_buffer->clear();
    }
    if (m_savedReadPosition < 0)
        m_savedReadPosition = m_buffer->getPosition();
}

void CPeekableInStream::rewind() {
    if (m_savedReadPosition >= 0) {
        m_buffer->seek(m_savedReadPosition);
        m_savedReadPosition = -1;
    }
}

bool CPeekableInStream::hasUnread() {
    return m_buffer && !m_buffer->isEnd();
}

void CPeekableInStream::releaseBufferWhenConsumed() {
    if (m_buffer && m_buffer->isEnd())
        m_buffer = nullptr;
}

int32_t CPeekableInStream::peek(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CPeekableInStream::peek", this);
    beginPeek(count);
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    if (!m_buffer->isEnd())
        got = m_buffer->read(bytes, count);
    if (got < count) {
        int32_t fresh = m_base->read(bytes + got, count - got);
        if (fresh > 0) {
            m_buffer->write(bytes + got, fresh);
            got += fresh;
        }
    }
    return got;
}

int64_t CPeekableInStream::getPeekPosition() {
    int64_t position = m_base->getPosition();
    if (m_buffer)
        position += m_buffer->getPosition() - m_buffer->getSize();
    return position;
}

int64_t CPeekableInStream::find(const IMemoryBlock* pattern, int32_t maxLength, ISignal* cancel) {
    if (!pattern)
        throw CInvalidArgError(u"no pattern", u"CPeekableInStream::find", this);
    checkStreamCount(maxLength, u"CPeekableInStream::find", this);
    // Offsets count from the read position, whatever an earlier peek looked at.
    rewind();
    const uint8_t* wanted = pattern->getData();
    const size_t wantedSize = size_t(pattern->getSize());
    if (wantedSize == 0)
        return 0;
    std::vector<uint8_t> ahead;
    // The first offset that may still start a match.
    size_t candidate = 0;
    int64_t result = -1;
    for (;;) {
        bool stopped = false;
        while (candidate + wantedSize <= ahead.size()) {
            if (cancel && cancel->isSet()) {
                stopped = true;
                break;
            }
            const void* hit =
                std::memchr(ahead.data() + candidate, wanted[0], ahead.size() - wantedSize + 1 - candidate);
            if (!hit) {
                candidate = ahead.size() - wantedSize + 1;
                break;
            }
            size_t at = size_t(static_cast<const uint8_t*>(hit) - ahead.data());
            if (std::memcmp(ahead.data() + at, wanted, wantedSize) == 0) {
                result = int64_t(at);
                break;
            }
            candidate = at + 1;
        }
        if (stopped || result >= 0 || ahead.size() >= size_t(maxLength))
            break;
        if (cancel && cancel->isSet())
            break;
        size_t had = ahead.size();
        int32_t piece = int32_t(std::min<size_t>(kFindChunk, size_t(maxLength) - had));
        ahead.resize(had + size_t(piece));
        int32_t got = peek(ahead.data() + had, piece);
        ahead.resize(had + size_t(std::max(got, 0)));
        if (got <= 0)
            break;
    }
    rewind();
    return result;
}

void CPeekableInStream::resetPeek() {
    rewind();
}

void CPeekableInStream::discardPeekBuffer() {
    rewind();
    m_buffer = nullptr;
}

int64_t CPeekableInStream::getPosition() {
    rewind();
    return getPeekPosition();
}

int64_t CPeekableInStream::getSize() {
    return m_base->getSize();
}

bool CPeekableInStream::isClosed() {
    return m_base->isClosed();
}

void CPeekableInStream::close() {
    m_base->close();
}

P<IURI> CPeekableInStream::getURI() {
    return m_base->getURI();
}

int32_t CPeekableInStream::readFrom(void* buffer, int32_t count, bool some, const char16_t* method) {
    checkStreamBuffer(buffer, count, method, this);
    rewind();
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    if (hasUnread())
        got = m_buffer->read(bytes, count);
    // One step of `readSome` is what the buffer held, when it held anything.
    if (got < count && !(some && got > 0))
        got += some ? m_base->readSome(bytes + got, count - got) : m_base->read(bytes + got, count - got);
    releaseBufferWhenConsumed();
    return got;
}

void CPeekableInStream::readExactly(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CPeekableInStream::readExactly", this);
    rewind();
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    if (hasUnread())
        got = m_buffer->read(bytes, count);
    if (got < count)
        m_base->readExactly(bytes + got, count - got);
    releaseBufferWhenConsumed();
}

int32_t CPeekableInStream::read(void* buffer, int32_t count) {
    return readFrom(buffer, count, false, u"CPeekableInStream::read");
}

int32_t CPeekableInStream::readSome(void* buffer, int32_t count) {
    return readFrom(buffer, count, true, u"CPeekableInStream::readSome");
}

int32_t CPeekableInStream::skipFrom(int32_t count, bool some, const char16_t* method) {
    checkStreamCount(count, method, this);
    rewind();
    int32_t skipped = 0;
    if (hasUnread())
        skipped = m_buffer->skip(count);
    if (skipped < count && !(some && skipped > 0))
        skipped += some ? m_base->skipSome(count - skipped) : m_base->skip(count - skipped);
    return skipped;
}

void CPeekableInStream::skipExactly(int32_t count) {
    checkStreamCount(count, u"CPeekableInStream::skipExactly", this);
    rewind();
    int32_t skipped = 0;
    if (hasUnread())
        skipped = m_buffer->skip(count);
    if (skipped < count)
        m_base->skipExactly(count - skipped);
}

int32_t CPeekableInStream::skip(int32_t count) {
    return skipFrom(count, false, u"CPeekableInStream::skip");
}

int32_t CPeekableInStream::skipSome(int32_t count) {
    return skipFrom(count, true, u"CPeekableInStream::skipSome");
}

bool CPeekableInStream::isEnd() {
    rewind();
    if (hasUnread())
        return false;
    return m_base->isEnd();
}

} // namespace tessel
