#include "tessel/CMemoryIOStream.h"

#include "tessel/CException.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/CMutexLock.h"
#include "tessel/CStreamError.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"
#include "tessel/streamChecks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tessel {

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

// A target that overflows is out of range anyway; -1 makes `seek` refuse it.
int64_t offsetTarget(int64_t from, int64_t offset) {
    int64_t target;
    if (__builtin_add_overflow(from, offset, &target))
        return -1;
    return target;
}

} // namespace

CMemoryIOStream::CMemoryIOStream(IMemoryBlock* block, const IURI* uri) : m_mutex(createMutex()), m_block(block) {
    if (!m_block)
        m_block = make<CMemoryBlock>();
    if (uri)
        m_uri = uri->clone();
}

CMemoryIOStream::~CMemoryIOStream() = default;

void CMemoryIOStream::checkOpen() {
    if (m_closed)
        throw CStreamClosedError();
}

int64_t CMemoryIOStream::getPosition() {
    CMutexLock lock(m_mutex);
    return m_position;
}

int64_t CMemoryIOStream::getSize() {
    CMutexLock lock(m_mutex);
    return m_block->getSize();
}

bool CMemoryIOStream::isClosed() {
    CMutexLock lock(m_mutex);
    return m_closed;
}

void CMemoryIOStream::close() {
    CMutexLock lock(m_mutex);
    m_closed = true;
}

P<IURI> CMemoryIOStream::getURI() {
    CMutexLock lock(m_mutex);
    return m_uri;
}

void CMemoryIOStream::readExactly(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    if (read(buffer, count) < count)
        throw CEndOfStreamError();
}

int32_t CMemoryIOStream::read(void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamBuffer(buffer, count, u"CMemoryIOStream::read", this);
    int64_t available = m_block->getSize() - m_position;
    int32_t n = int32_t(std::min<int64_t>(count, std::max<int64_t>(available, 0)));
    if (n > 0)
        std::memcpy(buffer, m_block->getData() + m_position, size_t(n));
    m_position += n;
    return n;
}

int32_t CMemoryIOStream::readSome(void* buffer, int32_t count) {
    return read(buffer, count);
}

void CMemoryIOStream::skipExactly(int32_t count) {
    CMutexLock lock(m_mutex);
    if (skip(count) < count)
        throw CEndOfStreamError();
}

int32_t CMemoryIOStream::skip(int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamCount(count, u"CMemoryIOStream::skip", this);
    int64_t available = m_block->getSize() - m_position;
    int32_t n = int32_t(std::min<int64_t>(count, std::max<int64_t>(available, 0)));
    m_position += n;
    return n;
}

int32_t CMemoryIOStream::skipSome(int32_t count) {
    return skip(count);
}

bool CMemoryIOStream::isEnd() {
    CMutexLock lock(m_mutex);
    return m_position == m_block->getSize();
}

void CMemoryIOStream::write(const void* buffer, int32_t count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkStreamBuffer(buffer, count, u"CMemoryIOStream::write", this);
    int64_t end = m_position + count;
    if (end > kMaxSize)
        throw CStreamError(u"CMemoryIOStream::write: the stream cannot grow beyond 2147483647 bytes", m_uri);
    // Grow from the size, not the capacity, so appends double the room each time.
    if (end >= m_block->getCapacity())
        m_block->ensureCapacity(int32_t(std::min<int64_t>(int64_t(m_block->getSize()) * 2, kMaxSize)));
    m_block->ensureCapacity(int32_t(end));
    if (count > 0)
        std::memcpy(m_block->getData() + m_position, buffer, size_t(count));
    m_position = end;
    if (m_position > m_block->getSize())
        m_block->setSize(int32_t(m_position));
}

int32_t CMemoryIOStream::writeSome(const void* buffer, int32_t count) {
    write(buffer, count);
    return count;
}

void CMemoryIOStream::flush() {
    CMutexLock lock(m_mutex);
    checkOpen();
}

P<IStreamMarker> CMemoryIOStream::createMarker() {
    CMutexLock lock(m_mutex);
    checkOpen();
    return make<CMarker>(m_position);
}

void CMemoryIOStream::resetToMarker(IStreamMarker* marker) {
    CMutexLock lock(m_mutex);
    checkOpen();
    if (!marker)
        throw CInvalidArgError(u"no marker", u"CMemoryIOStream::resetToMarker", this);
    IMarker* own = checkedCast<IMarker>(marker);
    seek(own->getPosition());
}

void CMemoryIOStream::seek(int64_t position) {
    CMutexLock lock(m_mutex);
    checkOpen();
    if (position < 0 || position > m_block->getSize())
        throw CInvalidArgError();
    m_position = position;
}

void CMemoryIOStream::seekFromEnd(int64_t offset) {
    int64_t size = getSize();
    seek(offsetTarget(size, offset));
}

void CMemoryIOStream::seekRelative(int64_t offset) {
    int64_t position = getPosition();
    seek(offsetTarget(position, offset));
}

P<IMemoryBlock> CMemoryIOStream::getMemoryBlock() {
    return m_block;
}

void CMemoryIOStream::clear() {
    CMutexLock lock(m_mutex);
    m_block->setSize(0);
    m_position = 0;
}

} // namespace tessel
