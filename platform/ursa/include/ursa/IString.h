#pragma once

#include "ursa/IInterface.h"

#include <cstdint>

namespace ursa {

// Engine string (id 10). The narrow text is UTF-8 in the engine's own strings.
class IString : public IInterface {
public:
    // UTF-16 code units.
    virtual uint32_t GetLength() = 0;
    virtual const char* GetText() = 0;
    virtual const char16_t* GetWideText() = 0;

protected:
    ~IString() = default;
};

// Engine time value: the offset of local time from UTC (local minus UTC) and the
// instant, both in nanoseconds; the instant counts from 1 January 1601 UTC. The instant
// is unsigned: a signed count of nanoseconds since 1601 overflows in 1893.
struct EngineTime {
    int64_t offset = 0;
    uint64_t instant = 0;
};

// Time kinds of nodes.
enum ETimeKind : int32_t { eTimeLastWrite = 0, eTimeCreation = 1, eTimeLastAccess = 2 };

} // namespace ursa
