#include "tessel/CConstArray.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"

namespace tessel {

CConstArray::CConstArray() : m_storage(make<CObjectArrayStorage>(10)) {}

void CConstArray::add(IBase* item) {
    m_storage->add(P<IBase>(item));
}

void CConstArray::addAll(IConstEnum* items) {
    if (!items)
        throw CInvalidArgError(u"no items given", u"CConstArray::addAll", this);
    std::vector<P<IBase>> collected = collectEnumItems(items);
    int32_t start = m_storage->getCount();
    m_storage->openGap(start, int32_t(collected.size()));
    for (size_t i = 0; i < collected.size(); ++i)
        (*m_storage)[start + int32_t(i)] = std::move(collected[i]);
}

P<IConstEnum> CConstArray::getEnum() {
    return make<CConstEnum>(m_storage.get());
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
