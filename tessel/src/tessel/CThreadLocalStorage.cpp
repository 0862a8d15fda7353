#include "tessel/CThreadLocalStorage.h"

#include "tessel/CThreadLocalStorageManager.h"

namespace tessel {

CThreadLocalStorage::CThreadLocalStorage()
    : m_manager(getThreadLocalStorageManager()), m_slot(m_manager->allocateSlot()) {}

CThreadLocalStorage::~CThreadLocalStorage() {
    m_manager->releaseSlot(m_slot);
}

void CThreadLocalStorage::setValue(int32_t value) {
    m_manager->setInt(m_slot, value);
}

int32_t CThreadLocalStorage::getValue() {
    return m_manager->getInt(m_slot);
}

void CThreadLocalStorage::setObject(IBase* object) {
    m_manager->setObject(m_slot, object);
}

IBase* CThreadLocalStorage::getObject() {
    return m_manager->getObject(m_slot);
}

} // namespace tessel
