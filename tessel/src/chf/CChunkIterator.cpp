#include "chf/CChunkIterator.h"

#include <exception>

namespace chf {

namespace {

constexpr int64_t HEADER_SIZE = 12;

uint32_t loadUInt32(const unsigned char* in) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

int64_t loadInt64(const unsigned char* in) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | in[i];
    return static_cast<int64_t>(value);
}

void storeHeader(unsigned char* out, uint32_t id, int64_t length) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(id >> (8 * i));
    const auto bits = static_cast<uint64_t>(length);
    for (int i = 0; i < 8; ++i)
        out[4 + i] = static_cast<unsigned char>(bits >> (8 * i));
}

} // namespace

CChunkIterator::CChunkIterator(IChunkHolder* holder, IStream* base, int64_t dataStart, int64_t length)
    : CChunkStream(holder, base, dataStart, length) {}

CChunkIterator::~CChunkIterator() = default;

int32_t CChunkIterator::addRef() {
    return CChunkStream::addRef();
}

int32_t CChunkIterator::release() {
    return CChunkStream::release();
}

uint32_t CChunkIterator::makeId(const char* text) {
    uint32_t id = 0;
    for (int i = 0; i < 4 && text[i]; ++i)
        id |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return id;
}

bool CChunkIterator::next() {
    const int64_t at = m_currentValid ? m_currentOffset + HEADER_SIZE + m_currentLength : m_currentOffset;
    seek(at);
    m_currentOffset = at;
    if (at > m_length - HEADER_SIZE) {
        m_currentValid = false;
        m_currentId = 0;
        m_currentLength = 0;
        return false;
    }
    unsigned char header[HEADER_SIZE];
    read(header, HEADER_SIZE);
    uint32_t id = loadUInt32(header);
    int64_t length = loadInt64(header + 4);
    const int64_t dataStart = m_dataStart + at + HEADER_SIZE;
    for (CChunkStream* open = m_firstOpen; open; open = open->m_nextSibling) {
        if (open->m_dataStart == dataStart) {
            length = open->m_length;
            break;
        }
    }
    // Lengths come from the file: one that leaves the region would move the cursor
    // outside it.
    if (length < 0 || length > m_length - at - HEADER_SIZE) {
        clearCurrent();
        throw std::exception();
    }
    m_currentId = id;
    m_currentLength = length;
    m_currentValid = true;
    return true;
}

uint32_t CChunkIterator::getId() const {
    return m_currentId;
}

int64_t CChunkIterator::getChunkOffset() const {
    return m_currentValid ? m_currentOffset : 0;
}

void CChunkIterator::seekChunk(int64_t offset) {
    if (offset < 0)
        throw std::exception();
    clearCurrent();
    m_currentOffset = offset;
    seek(offset);
}

void CChunkIterator::rewind() {
    seek(0);
    clearCurrent();
    m_currentOffset = 0;
}

void CChunkIterator::clearCurrent() {
    m_currentValid = false;
    m_currentId = 0;
    m_currentLength = 0;
}

void CChunkIterator::checkCurrent() const {
    // Without a current chunk there is no region to open.
    if (!m_currentValid)
        throw std::exception();
}

void CChunkIterator::link(CChunkStream* chunk) {
    chunk->m_nextSibling = m_firstOpen;
    chunk->m_previousSibling = nullptr;
    if (m_firstOpen)
        m_firstOpen->m_previousSibling = chunk;
    m_firstOpen = chunk;
}

CChunkStream* CChunkIterator::detachChunk(CChunkStream* chunk) {
    if (chunk->m_previousSibling)
        chunk->m_previousSibling->m_nextSibling = chunk->m_nextSibling;
    else if (m_firstOpen == chunk)
        m_firstOpen = chunk->m_nextSibling;
    if (chunk->m_nextSibling)
        chunk->m_nextSibling->m_previousSibling = chunk->m_previousSibling;
    chunk->m_nextSibling = nullptr;
    chunk->m_previousSibling = nullptr;
    return chunk;
}

CChunkStream* CChunkIterator::openChunk() {
    checkCurrent();
    auto* chunk = new CChunkStream(this, m_base, m_dataStart + m_currentOffset + HEADER_SIZE, m_currentLength);
    link(chunk);
    return chunk;
}

CChunkIterator* CChunkIterator::openIterator() {
    checkCurrent();
    auto* chunk = new CChunkIterator(this, m_base, m_dataStart + m_currentOffset + HEADER_SIZE, m_currentLength);
    link(chunk);
    return chunk;
}

CChunkIterator* CChunkIterator::insertChunk(uint32_t id, int64_t size) {
    if (size < 0 || size > INT64_MAX - HEADER_SIZE)
        throw std::exception();
    const int64_t offset = m_currentOffset;
    m_creating = true;
    try {
        seek(offset);
        insert(size + HEADER_SIZE);
    } catch (...) {
        m_creating = false;
        throw;
    }
    // The new chunk takes the cursor's place.
    m_currentOffset = offset;
    unsigned char header[HEADER_SIZE];
    storeHeader(header, id, size);
    seek(offset);
    try {
        write(header, HEADER_SIZE);
    } catch (...) {
        m_creating = false;
        throw;
    }
    m_currentId = id;
    m_currentLength = size;
    m_currentValid = true;
    auto* chunk = new CChunkIterator(this, m_base, m_dataStart + offset + HEADER_SIZE, size);
    link(chunk);
    m_creating = false;
    try {
        next();
    } catch (...) {
        chunk->release();
        throw;
    }
    return chunk;
}

void CChunkIterator::spaceInserted(CChunkStream* source, int64_t offset, int64_t size) {
    const bool inside = offset >= m_dataStart && offset <= m_dataStart + m_length;
    const int64_t a = m_dataStart + m_currentOffset;
    applyInserted(offset, size);
    if (inside) {
        if (!m_currentValid) {
            if (offset <= a)
                m_currentOffset += size;
        } else if (offset <= a) {
            m_currentOffset += size;
        } else if (offset >= a + HEADER_SIZE && offset <= a + HEADER_SIZE + m_currentLength) {
            m_currentLength += size;
        }
    }
    passDown(source, offset, size, true);
    if (source && m_holder)
        m_holder->spaceInserted(this, offset, size);
}

void CChunkIterator::spaceRemoved(CChunkStream* source, int64_t offset, int64_t size) {
    const bool inside = offset >= m_dataStart && offset <= m_dataStart + m_length;
    const int64_t a = m_dataStart + m_currentOffset;
    applyRemoved(offset, size);
    if (inside) {
        if (!m_currentValid) {
            if (offset <= a)
                m_currentOffset -= size;
        } else if (offset < a) {
            m_currentOffset -= size;
        } else if (offset == a) {
            clearCurrent();
        } else if (offset >= a + HEADER_SIZE && offset <= a + HEADER_SIZE + m_currentLength) {
            m_currentLength -= size;
        }
    }
    passDown(source, offset, size, false);
    if (source && m_holder)
        m_holder->spaceRemoved(this, offset, size);
}

void CChunkIterator::passDown(CChunkStream* source, int64_t offset, int64_t size, bool inserted) {
    CChunkStream* chunk = m_firstOpen;
    while (chunk) {
        CChunkStream* following = chunk->m_nextSibling;
        // The chunk in front of one being created must not swallow it.
        const bool skip = chunk == source ||
                          (m_creating && chunk->m_dataStart + chunk->m_length == offset);
        if (!skip) {
            if (inserted)
                chunk->spaceInserted(nullptr, offset, size);
            else
                chunk->spaceRemoved(nullptr, offset, size);
        }
        chunk = following;
    }
}

} // namespace chf
