#include "tessel/CArray.h"

#include "tessel/CException.h"

namespace tessel {

namespace {

IBase* checkedSource(IBase* source, const char16_t* method, IBase* array) {
    if (!source)
        throw CInvalidArgError(u"no items given", method, array);
    return source;
}

// The other array's items with references of their own, so that an array can be
// inserted into or removed from itself.
std::vector<P<IBase>> snapshot(IArray* items) {
    std::vector<P<IBase>> result;
    int32_t n = items->getSize();
    result.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        result.emplace_back(items->get(i));
    return result;
}

} // namespace

std::vector<P<IBase>> collectEnumItems(IConstEnum* items) {
    std::vector<P<IBase>> result;
    int32_t n = items->getCount();
    if (n >= 0) {
        // The announced count is the room made; an enumeration that yields fewer
        // items leaves no empty slots behind.
        result.reserve(size_t(n));
        while (int32_t(result.size()) < n && items->hasMoreElements())
            result.push_back(items->next());
    } else {
        while (items->hasMoreElements())
            result.push_back(items->next());
    }
    return result;
}

P<IArray> newArray(int32_t step) {
    return make<CArray>(step);
}

CArray::CArray(int32_t step) : m_storage(make<CObjectArrayStorage>(step)) {}

int32_t CArray::getCapacity() const {
    return m_storage->getCapacity();
}

int32_t CArray::insertionIndex(int32_t index, const char16_t* method) {
    if (index == -1)
        return m_storage->getCount();
    if (index < 0 || index > m_storage->getCount())
        throwArrayIndexError(method, index, this);
    return index;
}

void CArray::checkIndex(int32_t index, const char16_t* method) {
    if (index < 0 || index >= m_storage->getCount())
        throwArrayIndexError(method, index, this);
}

void CArray::insertItems(int32_t index, std::vector<P<IBase>>& items) {
    m_storage->openGap(index, int32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        (*m_storage)[index + int32_t(i)] = std::move(items[i]);
}

void CArray::add(IBase* item) {
    m_storage->add(P<IBase>(item));
}

void CArray::addAll(IConstEnum* items) {
    insertAll(-1, items);
}

void CArray::addAll(IArray* items) {
    insertAll(-1, items);
}

void CArray::insert(int32_t index, IBase* item) {
    index = insertionIndex(index, u"CArray::insert");
    m_storage->openGap(index, 1);
    (*m_storage)[index] = item;
}

void CArray::insertAll(int32_t index, IConstEnum* items) {
    checkedSource(items, u"CArray::insertAll", this);
    index = insertionIndex(index, u"CArray::insertAll");
    std::vector<P<IBase>> collected = collectEnumItems(items);
    insertItems(index, collected);
}

void CArray::insertAll(int32_t index, IArray* items) {
    checkedSource(items, u"CArray::insertAll", this);
    index = insertionIndex(index, u"CArray::insertAll");
    std::vector<P<IBase>> collected = snapshot(items);
    insertItems(index, collected);
}

void CArray::insertBefore(IBase* reference, IBase* item) {
    insert(indexOf(reference), item);
}

void CArray::insertAllBefore(IBase* reference, IConstEnum* items) {
    insertAll(indexOf(reference), items);
}

void CArray::insertAllBefore(IBase* reference, IArray* items) {
    insertAll(indexOf(reference), items);
}

bool CArray::remove(IBase* item) {
    P<IBase> held(item);
    return m_storage->remove(item);
}

void CArray::removeAt(int32_t index) {
    checkIndex(index, u"CArray::removeAt");
    m_storage->removeAt(index);
}

void CArray::removeAll(IConstEnum* items) {
    checkedSource(items, u"CArray::removeAll", this);
    while (items->hasMoreElements())
        remove(items->next());
}

void CArray::removeAll(IArray* items) {
    checkedSource(items, u"CArray::removeAll", this);
    std::vector<P<IBase>> collected = snapshot(items);
    for (size_t i = collected.size(); i-- > 0;)
        remove(collected[i]);
}

void CArray::clear() {
    m_storage->clear();
}

void CArray::insertOrMove(int32_t index, IBase* item) {
    int32_t present = indexOf(item);
    if (present < 0) {
        insert(index, item);
        return;
    }
    move(insertionIndex(index, u"CArray::insertOrMove"), present);
}

void CArray::move(int32_t to, int32_t from) {
    checkIndex(from, u"CArray::move");
    if (to < 0 || to > m_storage->getCount())
        throwArrayIndexError(u"CArray::move", to, this);
    m_storage->openGap(to, 1);
    int32_t source = from >= to ? from + 1 : from;
    (*m_storage)[to] = std::move((*m_storage)[source]);
    m_storage->removeAt(source);
}

int32_t CArray::indexOf(IBase* item) {
    return m_storage->indexOf(item);
}

int32_t CArray::indexOf(IBase* item, int32_t start) {
    if (start < 0)
        throwArrayIndexError(u"CArray::indexOf", start, this);
    return m_storage->indexOf(item, start);
}

void CArray::setSize(int32_t n) {
    if (n < 0)
        throwArrayCountError(u"CArray::setSize", n, this);
    m_storage->setCount(n);
}

int32_t CArray::getSize() {
    return m_storage->getCount();
}

IBase* CArray::get(int32_t index) {
    checkIndex(index, u"CArray::get");
    return (*m_storage)[index].get();
}

void CArray::set(int32_t index, IBase* item) {
    checkIndex(index, u"CArray::set");
    (*m_storage)[index] = item;
}

P<IEnum> CArray::getEnum() {
    return make<CEnum>(m_storage.get(), false);
}

P<IConstEnum> CArray::getConstEnum() {
    return make<CConstEnum>(m_storage.get(), false);
}

P<IEnum> CArray::getReverseEnum() {
    return make<CEnum>(m_storage.get(), true);
}

P<IConstEnum> CArray::getReverseConstEnum() {
    return make<CConstEnum>(m_storage.get(), true);
}

bool CArray::contains(IBase* item) {
    return indexOf(item) >= 0;
}

bool CArray::isEmpty() {
    return m_storage->getCount() == 0;
}

void CArray::trimToSize() {
    if (m_storage->getCapacity() > m_storage->getCount())
        m_storage->reserve(m_storage->getCount());
}

void CArray::sort(CompareFunction compare, void* userData) {
    if (!compare)
        throw CInvalidArgError(u"no compare function", u"CArray::sort", this);
    heapSortItemsWith(*m_storage, compare, userData);
}

void CArray::sort(bool ascending) {
    heapSortItems(*m_storage, compareComparableItems, &ascending);
}

CArray::CEnum::CEnum(CObjectArrayStorage* storage, bool reverse) : m_cursor(storage, reverse) {}

bool CArray::CEnum::hasMoreElements() {
    return m_cursor.hasMore();
}

int32_t CArray::CEnum::getCount() {
    return m_cursor.count();
}

P<IBase> CArray::CEnum::next() {
    return m_cursor.take(this);
}

void CArray::CEnum::reset() {
    m_cursor.reset();
}

P<IBase> CArray::CEnum::nextMutable() {
    return m_cursor.take(this);
}

CArray::CConstEnum::CConstEnum(CObjectArrayStorage* storage, bool reverse) : m_cursor(storage, reverse) {}

bool CArray::CConstEnum::hasMoreElements() {
    return m_cursor.hasMore();
}

int32_t CArray::CConstEnum::getCount() {
    return m_cursor.count();
}

P<IBase> CArray::CConstEnum::next() {
    return m_cursor.take(this);
}

void CArray::CConstEnum::reset() {
    m_cursor.reset();
}

} // namespace tessel
