#include "tessel/CFileTimes.h"

#include "tessel/CDateTime.h"

namespace tessel {

CFileTimes::CFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime, bool utc)
    : m_creationTime(creationTime), m_lastAccessTime(lastAccessTime), m_lastWriteTime(lastWriteTime), m_utc(utc) {}

P<CDateTime> CFileTimes::toDateTime(int64_t millis) const {
    return m_utc ? CDateTime::fromUTCTimeMillis(millis) : CDateTime::fromLocalTimeMillis(millis);
}

P<CDateTime> CFileTimes::getCreationTime() {
    return toDateTime(m_creationTime);
}

P<CDateTime> CFileTimes::getLastAccessTime() {
    return toDateTime(m_lastAccessTime);
}

P<CDateTime> CFileTimes::getLastWriteTime() {
    return toDateTime(m_lastWriteTime);
}

int64_t CFileTimes::getCreationTimeMillis() {
    return m_creationTime;
}

int64_t CFileTimes::getLastAccessTimeMillis() {
    return m_lastAccessTime;
}

int64_t CFileTimes::getLastWriteTimeMillis() {
    return m_lastWriteTime;
}

void CFileTimes::setTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime) {
    m_creationTime = creationTime;
    m_lastAccessTime = lastAccessTime;
    m_lastWriteTime = lastWriteTime;
}

} // namespace tessel
