#include "tessel/CArrayEnumCursor.h"

#include "tessel/CException.h"

namespace tessel {

CArrayEnumCursor::CArrayEnumCursor(CObjectArrayStorage* storage, bool reverse)
    : m_storage(storage), m_reverse(reverse) {
    reset();
}

bool CArrayEnumCursor::hasMore() const {
    return m_position >= 0 && m_position < m_storage->getCount();
}

int32_t CArrayEnumCursor::count() const {
    return m_storage->getCount();
}

P<IBase> CArrayEnumCursor::take(IBase* owner) {
    if (!hasMore())
        throw CEndOfEnumError(owner);
    P<IBase> item = (*m_storage)[m_position];
    m_position += m_reverse ? -1 : 1;
    return item;
}

void CArrayEnumCursor::reset() {
    m_position = m_reverse ? m_storage->getCount() - 1 : 0;
}

} // namespace tessel
