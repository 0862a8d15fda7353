#include "chf/CChunkStream.h"

#include <exception>

namespace chf {

namespace {

void storeInt64(unsigned char* out, int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

} // namespace

CChunkStream::CChunkStream(IChunkHolder* holder, IStream* base, int64_t dataStart, int64_t length)
    : m_holder(holder), m_base(base), m_dataStart(dataStart), m_length(length), m_storedLength(length) {
    if (m_holder)
        m_holder->addRef();
    m_base->addRef();
}

CChunkStream::~CChunkStream() = default;

int32_t CChunkStream::addRef() {
    return ++m_refCount;
}

int32_t CChunkStream::release() {
    const int32_t count = --m_refCount;
    if (count != 0)
        return count;
    // The header is rewritten even if that fails, but the chunk is closed either way and
    // the failure is passed on.
    std::exception_ptr failure;
    if (m_length != m_storedLength && !m_removed) {
        try {
            unsigned char field[8];
            storeInt64(field, m_length);
            m_base->seek(m_dataStart - 8);
            m_base->write(field, 8);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    IChunkHolder* holder = m_holder;
    IStream* base = m_base;
    if (holder)
        holder->detachChunk(this);
    delete this;
    try {
        if (holder)
            holder->release();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    base->release();
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}

int64_t CChunkStream::getPosition() {
    return m_position;
}

int64_t CChunkStream::getSize() {
    return m_length;
}

void CChunkStream::seek(int64_t position) {
    // A negative position would reach the bytes in front of the chunk.
    if (position < 0)
        throw std::exception();
    m_position = position;
}

void CChunkStream::write(const void* source, int32_t count) {
    if (count < 0 || m_position > INT64_MAX - count)
        throw std::exception();
    if (m_position + count > m_length) {
        const int64_t growth = m_position + count - m_length;
        const int64_t at = m_dataStart + m_length;
        m_base->seek(at);
        m_base->insert(growth);
        if (m_holder)
            m_holder->spaceInserted(this, at, growth);
        m_length += growth;
    }
    m_base->seek(m_dataStart + m_position);
    m_base->write(source, count);
    m_position += count;
}

void CChunkStream::read(void* destination, int32_t count) {
    if (count < 0 || m_position > INT64_MAX - count)
        throw std::exception();
    m_base->seek(m_dataStart + m_position);
    m_base->read(destination, count);
    m_position += count;
    if (m_position > m_length)
        m_position = m_length;
}

void CChunkStream::insert(int64_t count) {
    if (count < 0)
        throw std::exception();
    if (count == 0)
        return;
    const int64_t at = m_dataStart + m_position;
    m_base->seek(at);
    m_base->insert(count);
    spaceInserted(this, at, count);
}

void CChunkStream::remove(int64_t count) {
    if (count < 0 || m_position > m_length || count > m_length - m_position)
        throw std::exception();
    if (count == 0)
        return;
    const int64_t at = m_dataStart + m_position;
    m_base->seek(at);
    m_base->remove(count);
    spaceRemoved(this, at, count);
}

void CChunkStream::spaceInserted(CChunkStream* source, int64_t offset, int64_t size) {
    applyInserted(offset, size);
    if (source && m_holder)
        m_holder->spaceInserted(this, offset, size);
}

void CChunkStream::spaceRemoved(CChunkStream* source, int64_t offset, int64_t size) {
    applyRemoved(offset, size);
    if (source && m_holder)
        m_holder->spaceRemoved(this, offset, size);
}

void CChunkStream::applyInserted(int64_t offset, int64_t size) {
    if (offset < m_dataStart)
        m_dataStart += size;
    else if (offset <= m_dataStart + m_length)
        m_length += size;
}

void CChunkStream::applyRemoved(int64_t offset, int64_t size) {
    if (offset >= m_dataStart) {
        // A removal that begins at the end takes only bytes behind this chunk.
        if (offset < m_dataStart + m_length)
            m_length -= size;
    } else if (offset + size >= m_dataStart + m_length) {
        m_removed = true;
    } else {
        m_dataStart -= size;
    }
}

} // namespace chf
