#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class CDateTime;

// A file's creation, last-access and last-write times. The values are milliseconds
// since 1900-01-01 00:00 UTC.
class IFileTimes : public virtual IBase {
public:
    virtual P<CDateTime> getCreationTime() = 0;
    virtual P<CDateTime> getLastAccessTime() = 0;
    virtual P<CDateTime> getLastWriteTime() = 0;
    virtual int64_t getCreationTimeMillis() = 0;
    virtual int64_t getLastAccessTimeMillis() = 0;
    virtual int64_t getLastWriteTimeMillis() = 0;
};

} // namespace tessel
