#include "tessel/win32/CSystem.h"

#include "tessel/CMutexLock.h"

namespace tessel::win32 {

CSystem::CSystem() : m_mutex(createMutex()), m_lineSeparator(u"\r\n") {}

String CSystem::getLineSeparator() {
    return m_lineSeparator;
}

void CSystem::requestStop() {
    CMutexLock lock(m_mutex);
    m_stopRequested.store(true);
}

bool CSystem::isStopRequested() {
    return m_stopRequested.load();
}

} // namespace tessel::win32
