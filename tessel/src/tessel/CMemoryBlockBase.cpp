#include "tessel/CMemoryBlockBase.h"

#include "tessel/CException.h"

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace tessel {

namespace {

String amountText(const char* what, int64_t amount) {
    std::string text = std::string(what) + " '" + std::to_string(amount) + "'";
    return String(std::u16string(text.begin(), text.end()).c_str());
}

} // namespace

void CMemoryBlockBase::checkNotNegative(int32_t amount, const char* what, const char16_t* method) const {
    if (amount < 0)
        throw CInvalidArgError(amountText(what, amount), String(method), const_cast<CMemoryBlockBase*>(this));
}

void CMemoryBlockBase::ensureCapacity(int32_t capacity) {
    checkNotNegative(capacity, "negative capacity", u"ensureCapacity");
    if (m_capacity < capacity)
        setCapacity(capacity);
}

int32_t CMemoryBlockBase::getCapacity() const {
    return m_capacity;
}

void CMemoryBlockBase::setSize(int32_t size) {
    checkNotNegative(size, "negative size", u"setSize");
    ensureCapacity(size);
    m_size = size;
}

int32_t CMemoryBlockBase::getSize() const {
    return m_size;
}

void CMemoryBlockBase::fill(uint8_t value) {
    makeOwnCopy();
    if (m_size > 0)
        std::memset(m_data, value, m_size);
}

const uint8_t* CMemoryBlockBase::getData() const {
    return m_data;
}

uint8_t* CMemoryBlockBase::getData() {
    return m_data;
}

int32_t CMemoryBlockBase::compare(const IMemoryBlock* other) const {
    if (!other)
        throw CInvalidArgError(u"no block to compare with", u"compare", const_cast<CMemoryBlockBase*>(this));
    if (m_size != other->getSize())
        return m_size - other->getSize();
    if (m_size == 0)
        return 0;
    int result = std::memcmp(m_data, other->getData(), m_size);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool CMemoryBlockBase::startsWith(const IMemoryBlock* other) const {
    if (!other)
        throw CInvalidArgError(u"no block to look for", u"startsWith", const_cast<CMemoryBlockBase*>(this));
    int32_t length = other->getSize();
    if (m_size < length)
        return false;
    return length == 0 || std::memcmp(m_data, other->getData(), length) == 0;
}

void CMemoryBlockBase::remove(int32_t offset, int32_t count) {
    checkNotNegative(offset, "negative offset", u"remove");
    checkNotNegative(count, "negative count", u"remove");
    if (int64_t(offset) + count > m_size)
        throw CInvalidArgError(amountText("range beyond the size, end", int64_t(offset) + count), u"remove", this);
    makeOwnCopy();
    int32_t tail = m_size - offset - count;
    if (tail > 0)
        std::memmove(m_data + offset, m_data + offset + count, tail);
    setSize(m_size - count);
}

void CMemoryBlockBase::append(const IMemoryBlock* other) {
    if (!other)
        throw CInvalidArgError(u"no block to append", u"append", this);
    append(other->getData(), other->getSize());
}

void CMemoryBlockBase::append(const void* source, int32_t length) {
    checkNotNegative(length, "negative length", u"append");
    if (length == 0)
        return;
    if (!source)
        throw CInvalidArgError(u"no source bytes", u"append", this);
    if (int64_t(m_size) + length > std::numeric_limits<int32_t>::max())
        throw CInvalidArgError(amountText("size beyond the limit", int64_t(m_size) + length), u"append", this);
    auto bytes = static_cast<const uint8_t*>(source);
    int32_t oldSize = m_size;
    // Bytes of this very block (appending a block to itself) move when it grows.
    std::less<const uint8_t*> before;
    if (m_data && !before(bytes, m_data) && before(bytes, m_data + m_capacity)) {
        ptrdiff_t from = bytes - m_data;
        setSize(oldSize + length);
        std::memmove(m_data + oldSize, m_data + from, length);
    } else {
        setSize(oldSize + length);
        std::memcpy(m_data + oldSize, bytes, length);
    }
}

} // namespace tessel
