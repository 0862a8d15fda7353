#include "tessel/win32/CUniqueNumberGenerator.h"

#include <chrono>
#include <random>
#include <sys/random.h>

namespace tessel::win32 {

namespace {

int64_t randomStart() {
    uint64_t value = 0;
    if (getrandom(&value, sizeof value, 0) != ssize_t(sizeof value)) {
        std::random_device device;
        value = (uint64_t(device()) << 32) ^ device() ^
                uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return int64_t(value);
}

} // namespace

CUniqueNumberGenerator::CUniqueNumberGenerator() : m_next(randomStart()) {}

uint64_t CUniqueNumberGenerator::generateUniqueNumber() {
    // Wraps around only after 2^64 numbers.
    return uint64_t(m_next.fetch_add(1, std::memory_order_relaxed));
}

} // namespace tessel::win32
