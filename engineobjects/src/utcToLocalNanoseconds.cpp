#include "engineobjects/utcToLocalNanoseconds.h"

#include <ctime>

namespace {

constexpr uint64_t kNanoseconds = 1000000000;
constexpr int64_t kSeconds1601To1970 = 11644473600;

} // namespace

uint64_t utcToLocalNanoseconds(uint64_t utcNanoseconds, bool) {
    const auto seconds = static_cast<int64_t>(utcNanoseconds / kNanoseconds);
    const time_t posix = static_cast<time_t>(seconds - kSeconds1601To1970);
    struct tm local {};
    if (!localtime_r(&posix, &local))
        return utcNanoseconds;
    return utcNanoseconds + static_cast<uint64_t>(static_cast<int64_t>(local.tm_gmtoff) * kNanoseconds);
}
