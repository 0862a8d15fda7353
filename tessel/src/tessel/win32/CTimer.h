#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/ITimer.h"

#include <mutex>
#include <utility>
#include <vector>

typedef struct _GSource GSource;

namespace tessel::win32 {

// The library's timer: a GLib timeout source on the thread-default main context of the
// thread that starts it, so its callbacks run in that thread's loop. Its operations are
// meant for that thread; releasing the last reference stops it.
class CTimer : public CObject, public virtual ITimer {
public:
    CTimer();
    ~CTimer() override;
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void setPeriod(int32_t milliseconds) override;
    int32_t getPeriod() override;
    void startOnce() override;
    void start() override;
    void stop() override;
    bool isRunning() override;
    int64_t addCallback(Callback callback) override;
    bool removeCallback(int64_t number) override;

private:
    static int onTick(void* data);
    void tick();
    void startLocked();
    void stopLocked();

    std::mutex m_stateMutex;
    GSource* m_source = nullptr;
    int32_t m_period = 1000;
    bool m_once = false;
    P<IMutex> m_callbacksMutex;
    std::vector<std::pair<int64_t, Callback>> m_callbacks;
};

} // namespace tessel::win32
