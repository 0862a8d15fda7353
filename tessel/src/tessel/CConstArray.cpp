#include "tessel/CConstArray.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"

namespace tessel {

namespace {

void checkSource(IBase* source, const char16_t* method, IBase* array) {
    if (!source)
        throw CInvalidArgError(u"no items given", method, array);
}

} // namespace

CConstArray::CConstArray() : m_storage(make<CObjectArrayStorage>(10)) {}

int32_t CConstArray::getCapacity() const {
    return m_storage->getCapacity();
}

int32_t CConstArray::insertionIndex(int32_t index, const char16_t* method) {
    if (index == -1)
        return m_storage->getCount();
    if (index < 0 || index > m_storage->getCount())
        throwArrayIndexError(method, index, this);
    return index;
}

void CConstArray::checkIndex(int32_t index, const char16_t* method) {
    if (index < 0 || index >= m_storage->getCount())
        throwArrayIndexError(method, index, this);
}

void CConstArray::insertItems(int32_t index, std::vector<P<IBase>>& items) {
    m_storage->openGap(index, int32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        (*m_storage)[index + int32_t(i)] = std::move(items[i]);
}

void CConstArray::add(IBase* item) {
    m_storage->add(P<IBase>(item));
}

void CConstArray::addAll(IConstEnum* items) {
    checkSource(items, u"CConstArray::addAll", this);
    insertAll(-1, items);
}

void CConstArray::insert(int32_t index, IBase* item) {
    index = insertionIndex(index, u"CConstArray::insert");
    P<IBase> held(item);
    m_storage->openGap(index, 1);
    (*m_storage)[index] = std::move(held);
}

void CConstArray::insertAll(int32_t index, IConstEnum* items) {
    checkSource(items, u"CConstArray::insertAll", this);
    index = insertionIndex(index, u"CConstArray::insertAll");
    // Collected first, so that an enumeration over this very array stays sound.
    std::vector<P<IBase>> collected = collectEnumItems(items);
    insertItems(index, collected);
}

void CConstArray::insertAll(int32_t index, IConstArray* items) {
    checkSource(items, u"CConstArray::insertAll", this);
    index = insertionIndex(index, u"CConstArray::insertAll");
    std::vector<P<IBase>> collected;
    int32_t n = items->getCount();
    collected.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        collected.emplace_back(items->get(i));
    insertItems(index, collected);
}

void CConstArray::insertAll(int32_t index, IArray* items) {
    checkSource(items, u"CConstArray::insertAll", this);
    index = insertionIndex(index, u"CConstArray::insertAll");
    std::vector<P<IBase>> collected;
    int32_t n = items->getSize();
    collected.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        collected.emplace_back(items->get(i));
    insertItems(index, collected);
}

void CConstArray::insertBefore(IBase* reference, IBase* item) {
    insert(indexOf(reference), item);
}

void CConstArray::insertAllBefore(IBase* reference, IConstEnum* items) {
    insertAll(indexOf(reference), items);
}

void CConstArray::insertAllBefore(IBase* reference, IConstArray* items) {
    insertAll(indexOf(reference), items);
}

void CConstArray::insertAllBefore(IBase* reference, IArray* items) {
    insertAll(indexOf(reference), items);
}

bool CConstArray::remove(IBase* item) {
    P<IBase> held(item);
    return m_storage->remove(item);
}

void CConstArray::removeAt(int32_t index) {
    checkIndex(index, u"CConstArray::removeAt");
    m_storage->removeAt(index);
}

void CConstArray::removeAll(IConstEnum* items) {
    checkSource(items, u"CConstArray::removeAll", this);
    while (items->hasMoreElements())
        remove(items->next());
}

void CConstArray::clear() {
    m_storage->clear();
}

void CConstArray::removeAll() {
    clear();
}

void CConstArray::put(int32_t index, IBase* item) {
    int32_t present = indexOf(item);
    if (present < 0) {
        insert(index, item);
        return;
    }
    move(insertionIndex(index, u"CConstArray::put"), present);
}

void CConstArray::move(int32_t to, int32_t from) {
    checkIndex(from, u"CConstArray::move");
    if (to < 0 || to > m_storage->getCount())
        throwArrayIndexError(u"CConstArray::move", to, this);
    m_storage->openGap(to, 1);
    int32_t source = from >= to ? from + 1 : from;
    (*m_storage)[to] = std::move((*m_storage)[source]);
    m_storage->removeAt(source);
}

int32_t CConstArray::indexOf(IBase* item) {
    return m_storage->indexOf(item);
}

int32_t CConstArray::indexOf(int32_t start, IBase* item) {
    if (start < 0)
        throwArrayIndexError(u"CConstArray::indexOf", start, this);
    return m_storage->indexOf(item, start);
}

int32_t CConstArray::getCount() {
    return m_storage->getCount();
}

int32_t CConstArray::size() {
    return m_storage->getCount();
}

void CConstArray::setCount(int32_t n) {
    if (n < 0)
        throwArrayCountError(u"CConstArray::setCount", n, this);
    m_storage->setCount(n);
}

IBase* CConstArray::get(int32_t index) {
    checkIndex(index, u"CConstArray::get");
    return (*m_storage)[index].get();
}

IBase* CConstArray::elementAt(int32_t index) {
    checkIndex(index, u"CConstArray::elementAt");
    return (*m_storage)[index].get();
}

void CConstArray::set(int32_t index, IBase* item) {
    checkIndex(index, u"CConstArray::set");
    (*m_storage)[index] = item;
}

P<IConstEnum> CConstArray::getEnum() {
    return make<CConstEnum>(m_storage.get());
}

bool CConstArray::contains(IBase* item) {
    return indexOf(item) >= 0;
}

bool CConstArray::isEmpty() {
    return m_storage->getCount() == 0;
}

void CConstArray::compact() {
    if (m_storage->getCapacity() > m_storage->getCount())
        m_storage->reserve(m_storage->getCount());
}

void CConstArray::sort(CompareFunction compare, void* userData) {
    if (!compare)
        throw CInvalidArgError(u"no compare function", u"CConstArray::sort", this);
    heapSortItemsWith(*m_storage, compare, userData);
}

void CConstArray::sort(bool ascending) {
    heapSortItems(*m_storage, compareComparableItems, &ascending);
}

CConstArray::CConstEnum::CConstEnum(CObjectArrayStorage* storage) : m_cursor(storage, false) {}

bool CConstArray::CConstEnum::hasMoreElements() {
    return m_cursor.hasMore();
}

int32_t CConstArray::CConstEnum::getCount() {
    return m_cursor.count();
}

P<IBase> CConstArray::CConstEnum::next() {
    return m_cursor.take(this);
}

void CConstArray::CConstEnum::reset() {
    m_cursor.reset();
}

} // namespace tessel
