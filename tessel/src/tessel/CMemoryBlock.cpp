#include "tessel/CMemoryBlock.h"

#include "tessel/CException.h"

#include <cstring>
#include <functional>
#include <memory>

namespace tessel {

CMemoryBlock::CMemoryBlock(int32_t size, const void* source) {
    checkNotNegative(size, "negative size", u"CMemoryBlock");
    if (size > 0) {
        m_data = new uint8_t[size];
        m_capacity = m_size = size;
        if (source)
            std::memcpy(m_data, source, size);
    }
}

CMemoryBlock::CMemoryBlock(int32_t size, void* data, IBase* keeper) : m_keeper(keeper), m_owns(false) {
    checkNotNegative(size, "negative size", u"CMemoryBlock");
    if (size > 0 && !data)
        throw CInvalidArgError(u"no memory to borrow", u"CMemoryBlock", this);
    m_data = static_cast<uint8_t*>(data);
    m_capacity = m_size = size;
}

CMemoryBlock::~CMemoryBlock() {
    if (m_owns)
        delete[] m_data;
}

void CMemoryBlock::setCapacity(int32_t capacity) {
    checkNotNegative(capacity, "negative capacity", u"setCapacity");
    std::unique_ptr<uint8_t[]> buffer(capacity > 0 ? new uint8_t[capacity] : nullptr);
    if (capacity < m_size)
        m_size = capacity;
    if (m_size > 0)
        std::memcpy(buffer.get(), m_data, m_size);
    if (m_owns)
        delete[] m_data;
    m_data = buffer.release();
    m_capacity = capacity;
    m_owns = true;
    m_keeper = nullptr;
}

void CMemoryBlock::assign(const void* source, int32_t length) {
    checkNotNegative(length, "negative length", u"assign");
    if (length > 0 && !source)
        throw CInvalidArgError(u"no source bytes", u"assign", this);
    auto bytes = static_cast<const uint8_t*>(source);
    std::less<const uint8_t*> before;
    if (m_data && length > 0 && !before(bytes, m_data) && before(bytes, m_data + m_capacity)) {
        // Bytes of this block itself: they stay where they are while the size shrinks or holds.
        ptrdiff_t from = bytes - m_data;
        setSize(length);
        std::memmove(m_data, m_data + from, length);
        return;
    }
    setSize(length);
    if (length > 0)
        std::memcpy(m_data, bytes, length);
}

void CMemoryBlock::makeOwnCopy() {
    if (!m_owns)
        setCapacity(m_capacity);
}

} // namespace tessel
