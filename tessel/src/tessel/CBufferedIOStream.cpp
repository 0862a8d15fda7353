#include "tessel/CBufferedIOStream.h"

#include "tessel/CMemoryManager.h"
#include "tessel/CStreamError.h"
#include "tessel/IURI.h"
#include "tessel/streamChecks.h"

#include <algorithm>
#include <cstring>

namespace tessel {

CBufferedIOStream::CBufferedIOStream(IMemoryManager* memoryManager) : m_memoryManager(memoryManager) {
    if (!m_memoryManager)
        m_memoryManager = make<CMemoryManager>(30);
}

CBufferedIOStream::~CBufferedIOStream() = default;

int64_t CBufferedIOStream::getPosition() {
    return 0;
}

int64_t CBufferedIOStream::getSize() {
    return m_buffered;
}

bool CBufferedIOStream::isClosed() {
    return !m_open;
}

void CBufferedIOStream::close() {
    m_open = false;
}

P<IURI> CBufferedIOStream::getURI() {
    return nullptr;
}

void CBufferedIOStream::take(uint8_t* buffer, int32_t count, const char16_t* method) {
    checkStreamCount(count, method, this);
    if (count > m_buffered)
        throw CEndOfStreamError();
    while (count > 0) {
        IMemoryBlock* front = m_queue.front();
        const int32_t chunk = std::min(count, front->getSize() - m_readOffset);
        if (buffer) {
            std::memcpy(buffer, front->getData() + m_readOffset, size_t(chunk));
            buffer += chunk;
        }
        m_readOffset += chunk;
        if (m_readOffset == front->getSize()) {
            m_queue.pop_front();
            m_readOffset = 0;
        }
        m_buffered -= chunk;
        count -= chunk;
    }
}

void CBufferedIOStream::readExactly(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBufferedIOStream::readExactly", this);
    take(static_cast<uint8_t*>(buffer), count, u"CBufferedIOStream::readExactly");
}

int32_t CBufferedIOStream::read(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBufferedIOStream::read", this);
    const int32_t n = int32_t(std::min<int64_t>(count, m_buffered));
    take(static_cast<uint8_t*>(buffer), n, u"CBufferedIOStream::read");
    return n;
}

int32_t CBufferedIOStream::readSome(void* buffer, int32_t count) {
    return read(buffer, count);
}

void CBufferedIOStream::skipExactly(int32_t count) {
    take(nullptr, count, u"CBufferedIOStream::skipExactly");
}

int32_t CBufferedIOStream::skip(int32_t count) {
    checkStreamCount(count, u"CBufferedIOStream::skip", this);
    const int32_t n = int32_t(std::min<int64_t>(count, m_buffered));
    take(nullptr, n, u"CBufferedIOStream::skip");
    return n;
}

int32_t CBufferedIOStream::skipSome(int32_t count) {
    return skip(count);
}

bool CBufferedIOStream::isEnd() {
    return !m_open && m_buffered == 0;
}

void CBufferedIOStream::write(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CBufferedIOStream::write", this);
    if (count == 0)
        return;
    P<IMemoryBlock> block = m_memoryManager->allocate(count);
    std::memcpy(block->getData(), buffer, size_t(count));
    m_queue.push_back(std::move(block));
    m_buffered += count;
}

int32_t CBufferedIOStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CBufferedIOStream::flush() {}

void CBufferedIOStream::appendBlock(IMemoryBlock* block) {
    if (!block || block->getSize() == 0)
        return;
    m_queue.push_back(P<IMemoryBlock>(block));
    m_buffered += block->getSize();
}

void CBufferedIOStream::clear() {
    m_queue.clear();
    m_buffered = 0;
    m_readOffset = 0;
}

} // namespace tessel
