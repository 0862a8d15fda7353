#include "tessel/win32/CSystem.h"

#include "tessel/CMutexLock.h"
#include "tessel/IURI.h"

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

// Linux has no server paths: a "file" URI naming a host is not local.
String CSystem::toNativePath(const IURI& uri, bool allowOther) {
    if (uri.isEmpty())
        return String(u"");
    const bool local = !uri.hasScheme() || uri.isScheme(u"file");
    if (!local || !uri.getHost()->isEmpty())
        return allowOther ? const_cast<IURI&>(uri).toString() : String(u"");
    const String path = uri.getPath();
    return path->isNull() ? String(u"") : path;
}

} // namespace tessel::win32
