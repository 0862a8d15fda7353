#include "tessel/CCachedMemoryBlock.h"

#include "tessel/CException.h"
#include "tessel/CMemoryManager.h"
#include "tessel/cast.h"

#include <cstring>
#include <functional>
#include <utility>

namespace tessel {

CCachedMemoryBlock::CCachedMemoryBlock(CMemoryManager* manager, int32_t size, int32_t sizeClass)
    : m_manager(manager), m_sizeClass(sizeClass) {
    if (!manager)
        throw CInvalidArgError(u"no memory manager", u"CCachedMemoryBlock", nullptr, &typeid(CCachedMemoryBlock));
    if (sizeClass < 0 || sizeClass >= CMemoryManager::kMaxClassCount)
        throw CInvalidArgError(u"size class out of range", u"CCachedMemoryBlock", nullptr,
                               &typeid(CCachedMemoryBlock));
    int32_t capacity = int32_t(2) << sizeClass;
    if (size < 0 || size > capacity)
        throw CInvalidArgError(u"size beyond the class's capacity", u"CCachedMemoryBlock", nullptr,
                               &typeid(CCachedMemoryBlock));
    m_data = new uint8_t[capacity];
    m_capacity = capacity;
    m_size = size;
}

CCachedMemoryBlock::~CCachedMemoryBlock() {
    delete[] m_data;
}

void CCachedMemoryBlock::setOwner(CMemoryManager* manager) {
    m_manager = manager;
}

void CCachedMemoryBlock::destroy() {
    if (CMemoryManager* manager = m_manager.get())
        manager->giveBack(this); // may destroy the manager, and this block with it
    else
        delete this;
}

void CCachedMemoryBlock::setCapacity(int32_t capacity) {
    checkNotNegative(capacity, "negative capacity", u"setCapacity");
    if (capacity > m_capacity) {
        if (!m_manager)
            throw CInvalidObjectStateError(u"block without a memory manager cannot grow", this);
        P<IMemoryBlock> other = m_manager->allocate(capacity);
        CCachedMemoryBlock* bigger = checkedCast<CCachedMemoryBlock>(other.get());
        if (m_size > 0)
            std::memcpy(bigger->m_data, m_data, m_size);
        std::swap(m_data, bigger->m_data);
        std::swap(m_capacity, bigger->m_capacity);
        std::swap(m_sizeClass, bigger->m_sizeClass);
        bigger->m_size = m_size;
        // Releasing the other block takes the old buffer back to the pool of the old class.
    }
    if (capacity < m_size)
        m_size = capacity;
}

void CCachedMemoryBlock::assign(const void* source, int32_t length) {
    checkNotNegative(length, "negative length", u"assign");
    if (length > 0 && !source)
        throw CInvalidArgError(u"no source bytes", u"assign", this);
    auto bytes = static_cast<const uint8_t*>(source);
    std::less<const uint8_t*> before;
    if (m_data && length > 0 && !before(bytes, m_data) && before(bytes, m_data + m_capacity)) {
        // Bytes of this block itself: they must lie within the capacity, so the buffer stays.
        ptrdiff_t from = bytes - m_data;
        if (from + length > m_capacity)
            throw CInvalidArgError(u"source runs past the block's own buffer", u"assign", this);
        setSize(length);
        std::memmove(m_data, m_data + from, length);
        return;
    }
    setSize(length);
    if (length > 0)
        std::memcpy(m_data, bytes, length);
}

} // namespace tessel
