#include "chf/CMemStream.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace chf {

namespace {

enum EFailure { eSeekOutside = 2, eReadPastEnd = 4, eNoMemory = 5 };

} // namespace

CMemStream::~CMemStream() {
    std::free(m_buffer);
}

void CMemStream::fail(int) {
    throw std::exception();
}

int64_t CMemStream::getPosition() {
    return m_position;
}

int64_t CMemStream::getSize() {
    return m_size;
}

void CMemStream::seek(int64_t position) {
    if (position < 0 || position > m_size)
        fail(eSeekOutside);
    m_position = position;
}

void CMemStream::resize(int64_t size) {
    if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX / 2)
        fail(eNoMemory);
    if (size == 0) {
        std::free(m_buffer);
        m_buffer = nullptr;
    } else {
        auto* grown = static_cast<unsigned char*>(std::realloc(m_buffer, static_cast<size_t>(size)));
        if (!grown)
            fail(eNoMemory);
        m_buffer = grown;
    }
    m_size = size;
    if (m_position > m_size)
        m_position = m_size;
}

void CMemStream::write(const void* source, int32_t count) {
    if (count < 0)
        fail(eReadPastEnd);
    if (m_position + count > m_size)
        resize(m_position + count);
    if (count > 0)
        std::memcpy(m_buffer + m_position, source, static_cast<size_t>(count));
    m_position += count;
}

void CMemStream::read(void* destination, int32_t count) {
    if (count < 0 || m_position + count > m_size)
        fail(eReadPastEnd);
    if (count > 0)
        std::memcpy(destination, m_buffer + m_position, static_cast<size_t>(count));
    m_position += count;
}

void CMemStream::truncate(int64_t size) {
    resize(size);
}

void CMemStream::extend(int64_t size) {
    resize(size);
}

} // namespace chf
