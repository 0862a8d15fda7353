#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileTimes.h"

#include <cstdint>

namespace tessel {

// File times as values. The date-time forms are UTC when `utc` is set, else local time.
class CFileTimes : public CObject, public virtual IFileTimes {
public:
    CFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime, bool utc);

    P<CDateTime> getCreationTime() override;
    P<CDateTime> getLastAccessTime() override;
    P<CDateTime> getLastWriteTime() override;
    int64_t getCreationTimeMillis() override;
    int64_t getLastAccessTimeMillis() override;
    int64_t getLastWriteTimeMillis() override;

protected:
    // For the file systems that fill the times from the file after construction.
    void setTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime);

private:
    P<CDateTime> toDateTime(int64_t millis) const;

    int64_t m_creationTime;
    int64_t m_lastAccessTime;
    int64_t m_lastWriteTime;
    bool m_utc;
};

} // namespace tessel
