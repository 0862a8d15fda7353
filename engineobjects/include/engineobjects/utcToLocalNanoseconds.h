#pragma once

#include <cstdint>

// An instant in nanoseconds since 1 January 1601 UTC as local time (same unit and epoch),
// through the local zone's offset at that instant. `useBias` is accepted for callers
// that pass it; the zone's offset at the instant is the bias either way.
// The count is unsigned, as in the engine time value (signed, it overflows in 1893).
uint64_t utcToLocalNanoseconds(uint64_t utcNanoseconds, bool useBias);
