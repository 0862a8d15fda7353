#include "tessel/win32/CMutexImpl.h"

namespace tessel::win32 {

void CMutexImpl::lock() {
    m_mutex.lock();
}

void CMutexImpl::unlock() {
    m_mutex.unlock();
}

bool CMutexImpl::tryLock(uint32_t) {
    return m_mutex.try_lock();
}

} // namespace tessel::win32
