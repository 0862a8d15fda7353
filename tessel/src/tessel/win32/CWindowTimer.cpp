#include "tessel/win32/CWindowTimer.h"

#include "tessel/CException.h"

#include <glib.h>

namespace tessel::win32 {

namespace {

void checkInterval(int32_t intervalMs, const char16_t* method, IBase* timer) {
    if (intervalMs < 0)
        throw CInvalidArgError(u"window timer intervals have to be >=0", method, timer);
}

} // namespace

CWindowTimer::CWindowTimer(int32_t intervalMs) {
    checkInterval(intervalMs, u"CWindowTimer", nullptr);
    m_interval = intervalMs;
}

CWindowTimer::~CWindowTimer() {
    stop();
}

void CWindowTimer::addListener(ITimerListener* listener) {
    m_listeners.add(listener, true);
}

void CWindowTimer::addWeakListener(ITimerListener* listener) {
    m_listeners.add(listener, false);
}

bool CWindowTimer::removeListener(ITimerListener* listener) {
    return m_listeners.remove(listener);
}

void CWindowTimer::setInterval(int32_t intervalMs) {
    checkInterval(intervalMs, u"setInterval", this);
    m_interval = intervalMs;
    if (isRunning())
        start();
}

void CWindowTimer::start() {
    stop();
    GSource* source = g_timeout_source_new(guint(m_interval == 0 ? 10 : m_interval));
    g_source_set_callback(source, &CWindowTimer::onTick, this, nullptr);
    g_source_set_name(source, "tessel.win32.CWindowTimer");
    const guint id = g_source_attach(source, getContext());
    if (id == 0) {
        g_source_unref(source);
        return;
    }
    m_source = source;
    m_runningId = id;
}

void CWindowTimer::stop() {
    if (m_source) {
        g_source_destroy(m_source);
        g_source_unref(m_source);
        m_source = nullptr;
    }
    m_runningId = 0;
}

int CWindowTimer::onTick(void* data) {
    auto* timer = static_cast<CWindowTimer*>(data);
    // No exception may unwind through GLib: the thread's loop call raises it.
    try {
        timer->onMessage(kTimerMessage, timer->m_runningId, 0);
    } catch (...) {
        storePendingError(std::current_exception());
    }
    return G_SOURCE_CONTINUE;
}

intptr_t CWindowTimer::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != kTimerMessage)
        return CMessageWindow::onMessage(message, wParam, lParam);
    if (!isRunning() || wParam != m_runningId)
        return 0;
    // A listener may drop the last outside reference to the timer.
    P<CWindowTimer> self(this);
    m_listeners.notifyAll([this](ITimerListener* listener) { listener->onTimer(this); });
    return 0;
}

} // namespace tessel::win32
