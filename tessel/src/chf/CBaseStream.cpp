#include "chf/CBaseStream.h"

#include <algorithm>
#include <exception>

namespace chf {

CBaseStream::~CBaseStream() {
    delete[] m_shiftBuffer;
}

int32_t CBaseStream::addRef() {
    return ++m_refCount;
}

int32_t CBaseStream::release() {
    const int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

unsigned char* CBaseStream::shiftBuffer() {
    if (!m_shiftBuffer) {
        m_shiftBuffer = new unsigned char[SHIFT_BUFFER_SIZE];
        m_shiftBufferSize = SHIFT_BUFFER_SIZE;
    }
    return m_shiftBuffer;
}

void CBaseStream::insert(int64_t count) {
    if (count < 0)
        throw std::exception();
    if (count == 0)
        return;
    const int64_t position = getPosition();
    const int64_t size = getSize();
    if (position > size || count > INT64_MAX - size)
        throw std::exception();
    unsigned char* buffer = shiftBuffer();
    // Growing first lets a stream that cannot grow fail before any byte has moved.
    extend(size + count);
    int64_t remaining = size - position;
    while (remaining > 0) {
        const auto block = static_cast<int32_t>(std::min<int64_t>(remaining, m_shiftBufferSize));
        const int64_t from = position + remaining - block;
        seek(from);
        read(buffer, block);
        seek(from + count);
        write(buffer, block);
        remaining -= block;
    }
}

void CBaseStream::remove(int64_t count) {
    if (count < 0)
        throw std::exception();
    if (count == 0)
        return;
    const int64_t position = getPosition();
    const int64_t size = getSize();
    if (position > size || count > size - position)
        throw std::exception();
    unsigned char* buffer = shiftBuffer();
    // A stream that cannot shrink refuses this before any byte has moved.
    truncate(size);
    for (int64_t from = position + count; from < size;) {
        const auto block = static_cast<int32_t>(std::min<int64_t>(size - from, m_shiftBufferSize));
        seek(from);
        read(buffer, block);
        seek(from - count);
        write(buffer, block);
        from += block;
    }
    truncate(size - count);
}

void CBaseStream::extend(int64_t size) {
    const int64_t position = getPosition();
    int64_t current = getSize();
    if (size <= current)
        return;
    unsigned char* buffer = shiftBuffer();
    std::fill(buffer, buffer + m_shiftBufferSize, 0);
    seek(current);
    while (current < size) {
        const auto block = static_cast<int32_t>(std::min<int64_t>(size - current, m_shiftBufferSize));
        write(buffer, block);
        current += block;
    }
    seek(position);
}

} // namespace chf
