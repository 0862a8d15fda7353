#include "tessel/win32/CSignalImpl.h"

#include <chrono>

namespace tessel::win32 {

namespace {

// Longer waits are taken as waits without limit: the deadline would not fit the clock.
constexpr int64_t kLongestTimedWaitMs = int64_t(1) << 40;

} // namespace

void CSignalImpl::set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void CSignalImpl::reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool CSignalImpl::isSet() {
    return wait(0);
}

bool CSignalImpl::wait(int64_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0 || timeoutMs > kLongestTimedWaitMs) {
        m_changed.wait(lock, [this] { return m_set; });
        return true;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return m_changed.wait_until(lock, deadline, [this] { return m_set; });
}

} // namespace tessel::win32
