#include "tessel/win32/CItemIDList.h"

#include "tessel/CException.h"

#include <cstdlib>
#include <cstring>

namespace tessel::win32 {

namespace {

uint8_t* allocate(size_t size) {
    auto* memory = static_cast<uint8_t*>(std::malloc(size));
    if (!memory)
        throw CError(u"could not allocate memory");
    return memory;
}

// A new list of the first `itemBytes` bytes of `items` followed by `more` (room for the
// caller to fill when null) and a terminator.
uint8_t* joined(const uint8_t* items, int32_t itemBytes, const uint8_t* more, int32_t moreBytes) {
    uint8_t* list = allocate(size_t(itemBytes) + size_t(moreBytes) + 2);
    if (itemBytes > 0)
        std::memcpy(list, items, size_t(itemBytes));
    if (more && moreBytes > 0)
        std::memcpy(list + itemBytes, more, size_t(moreBytes));
    list[itemBytes + moreBytes] = 0;
    list[itemBytes + moreBytes + 1] = 0;
    return list;
}

// Bytes of the items, terminator not counted.
int32_t itemBytes(const uint8_t* list) {
    return list ? CItemIDList::listLength(list) - 2 : 0;
}

} // namespace

int32_t CItemIDList::itemSize(const uint8_t* item) {
    return int32_t(item[0]) | (int32_t(item[1]) << 8);
}

// A count below 2 cannot hold itself, so it ends the walk like the terminator.
int32_t CItemIDList::listLength(const uint8_t* list) {
    int32_t length = 0;
    for (int32_t size = itemSize(list); size >= 2; size = itemSize(list + length))
        length += size;
    return length + 2;
}

CItemIDList::CItemIDList(const CItemIDList& other) : CObject(other) {
    assign(other);
}

CItemIDList::CItemIDList(const uint8_t* list, bool adopt) {
    if (!list)
        return;
    if (adopt)
        m_list = const_cast<uint8_t*>(list);
    else
        m_list = joined(list, itemBytes(list), nullptr, 0);
}

CItemIDList::~CItemIDList() {
    std::free(m_list);
}

CItemIDList& CItemIDList::operator=(const CItemIDList& other) {
    if (this != &other)
        assign(other);
    return *this;
}

void CItemIDList::replace(uint8_t* list) {
    std::free(m_list);
    m_list = list;
}

P<CItemIDList> CItemIDList::clone() const {
    return make<CItemIDList>(*this);
}

void CItemIDList::assign(const CItemIDList& other) {
    if (this == &other)
        return;
    replace(other.m_list ? joined(other.m_list, itemBytes(other.m_list), nullptr, 0) : nullptr);
}

void CItemIDList::appendItem(const uint8_t* item) {
    replace(joined(m_list, itemBytes(m_list), item, itemSize(item)));
}

void CItemIDList::appendItem(const uint8_t* data, int32_t length) {
    if (length < 0 || length > 0xFFFF - 2)
        throw CInvalidArgError(u"length", u"CItemIDList::appendItem");
    const int32_t size = length + 2;
    const int32_t old = itemBytes(m_list);
    uint8_t* list = joined(m_list, old, nullptr, size);
    list[old] = uint8_t(size & 0xFF);
    list[old + 1] = uint8_t(size >> 8);
    if (length > 0)
        std::memcpy(list + old + 2, data, size_t(length));
    replace(list);
}

void CItemIDList::append(const CItemIDList& list) {
    if (!list.m_list)
        return;
    replace(joined(m_list, itemBytes(m_list), list.m_list, itemBytes(list.m_list)));
}

const uint8_t* CItemIDList::getFirstItem() const {
    return m_list && itemSize(m_list) >= 2 ? m_list : nullptr;
}

const uint8_t* CItemIDList::getNextItem(const uint8_t* item) const {
    const uint8_t* next = item + itemSize(item);
    return itemSize(next) >= 2 ? next : nullptr;
}

bool CItemIDList::isEmpty() const {
    return m_list && itemSize(m_list) < 2;
}

int32_t CItemIDList::getLength() const {
    return m_list ? listLength(m_list) : 0;
}

bool CItemIDList::removeLastItem() {
    const uint8_t* last = getFirstItem();
    if (!last)
        return false;
    for (const uint8_t* next = getNextItem(last); next; next = getNextItem(next))
        last = next;
    replace(joined(m_list, int32_t(last - m_list), nullptr, 0));
    return true;
}

void CItemIDList::split(P<CItemIDList>& parent, P<CItemIDList>& last) const {
    const uint8_t* item = getFirstItem();
    if (!item) {
        parent = nullptr;
        last = clone();
        return;
    }
    while (const uint8_t* next = getNextItem(item))
        item = next;
    parent = make<CItemIDList>(joined(m_list, int32_t(item - m_list), nullptr, 0), true);
    last = make<CItemIDList>(joined(item, itemSize(item), nullptr, 0), true);
}

} // namespace tessel::win32
