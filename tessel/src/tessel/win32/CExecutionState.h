#pragma once

#include <cstdint>
#include <mutex>

namespace tessel::win32 {

// Keeps the system or the display awake for the system service: a logind "sleep"
// inhibitor on the system bus and a screen-saver inhibition on the session bus, each held
// while a continuous request asks for it.
class CExecutionState {
public:
    static constexpr uint32_t Continuous = 2;
    static constexpr uint32_t Display = 4;
    static constexpr uint32_t System = 8;

    CExecutionState() = default;
    ~CExecutionState();
    CExecutionState(const CExecutionState&) = delete;
    CExecutionState& operator=(const CExecutionState&) = delete;

    // False without a session bus. A request without Continuous only resets the
    // screen saver's idle time once; with it, it replaces what is held.
    bool set(uint32_t flags);
    bool holdsSystem();
    bool holdsDisplay();

private:
    void releaseSystem();
    void releaseDisplay();

    std::mutex m_mutex;
    int m_sleepInhibitor = -1;
    uint32_t m_screenSaverCookie = 0;
    bool m_display = false;
};

} // namespace tessel::win32
