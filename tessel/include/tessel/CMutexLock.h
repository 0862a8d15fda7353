#pragma once

#include "tessel/IMutex.h"

namespace tessel {

// Holds a mutex locked for the lifetime of a scope, unwinding included, and keeps a
// reference to it meanwhile.
class CMutexLock {
public:
    explicit CMutexLock(const P<IMutex>& mutex) : m_mutex(mutex) {
        if (m_mutex)
            m_mutex->lock();
    }
    ~CMutexLock() {
        if (m_mutex)
            m_mutex->unlock();
    }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    P<IMutex> m_mutex;
};

} // namespace tessel
