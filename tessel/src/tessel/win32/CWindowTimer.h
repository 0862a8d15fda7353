#pragma once

#include "tessel/TFrailArray.h"
#include "tessel/win32/CMessageWindow.h"

#include <cstdint>

namespace tessel::win32 {

// A timer that ticks on the thread owning its hidden window: a GLib timeout source on
// that window's main context hands a WM_TIMER to the window, which calls the listeners,
// the last added first. GLib never queues a tick twice, so ticks missed while the thread
// was busy come as one, and stopping drops a pending tick.
class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    static constexpr uint32_t kTimerMessage = 0x113;
    static constexpr uintptr_t kTimerId = 17;

    // 0 leaves the interval unset (a started timer then ticks every 10 ms); a negative
    // interval raises CInvalidArgError. The timer starts stopped.
    explicit CWindowTimer(int32_t intervalMs = 0);
    ~CWindowTimer() override;

    // Owning entry: the timer keeps a reference.
    void addListener(ITimerListener* listener);
    // Weak entry: the listener removes itself before it goes.
    void addWeakListener(ITimerListener* listener);
    bool removeListener(ITimerListener* listener);

    // A running timer restarts with the new interval; a negative one raises
    // CInvalidArgError and changes nothing.
    void setInterval(int32_t intervalMs);
    int32_t getInterval() const { return m_interval; }
    void start();
    void stop();
    bool isRunning() const { return m_runningId != 0; }

    intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    static int onTick(void* data);

    TFrailArray<ITimerListener> m_listeners;
    int32_t m_interval = 0;
    GSource* m_source = nullptr;
    uint32_t m_runningId = 0;
};

} // namespace tessel::win32
