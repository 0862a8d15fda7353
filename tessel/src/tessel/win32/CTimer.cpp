#include "tessel/win32/CTimer.h"

#include "tessel/CMutexLock.h"
#include "tessel/win32/CMessageWindow.h"

#include <glib.h>

#include <algorithm>
#include <atomic>

namespace tessel::win32 {

namespace {

std::atomic<int64_t> g_nextCallbackNumber{1};

} // namespace

CTimer::CTimer() : m_callbacksMutex(createMutex()) {}

CTimer::~CTimer() {
    {
        CMutexLock lock(m_callbacksMutex);
        m_callbacks.clear();
    }
    std::lock_guard lock(m_stateMutex);
    stopLocked();
}

void CTimer::setPeriod(int32_t milliseconds) {
    std::lock_guard lock(m_stateMutex);
    m_period = milliseconds;
}

int32_t CTimer::getPeriod() {
    std::lock_guard lock(m_stateMutex);
    return m_period;
}

void CTimer::startOnce() {
    std::lock_guard lock(m_stateMutex);
    m_once = true;
    startLocked();
}

void CTimer::start() {
    std::lock_guard lock(m_stateMutex);
    // A timer once started for one tick ticks on again when started plainly.
    m_once = false;
    startLocked();
}

void CTimer::startLocked() {
    if (m_source)
        return;
    GSource* source = g_timeout_source_new(guint(m_period <= 0 ? 10 : m_period));
    g_source_set_callback(source, &CTimer::onTick, this, nullptr);
    g_source_set_name(source, "tessel.win32.CTimer");
    GMainContext* context = g_main_context_ref_thread_default();
    const guint id = g_source_attach(source, context);
    g_main_context_unref(context);
    if (id == 0) {
        g_source_unref(source);
        return;
    }
    m_source = source;
}

void CTimer::stop() {
    std::lock_guard lock(m_stateMutex);
    stopLocked();
}

void CTimer::stopLocked() {
    if (!m_source)
        return;
    g_source_destroy(m_source);
    g_source_unref(m_source);
    m_source = nullptr;
}

bool CTimer::isRunning() {
    std::lock_guard lock(m_stateMutex);
    return m_source != nullptr;
}

int64_t CTimer::addCallback(Callback callback) {
    CMutexLock lock(m_callbacksMutex);
    const int64_t number = g_nextCallbackNumber++;
    m_callbacks.emplace_back(number, std::move(callback));
    return number;
}

bool CTimer::removeCallback(int64_t number) {
    CMutexLock lock(m_callbacksMutex);
    auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                              [number](const auto& entry) { return entry.first == number; });
    if (found == m_callbacks.end())
        return false;
    m_callbacks.erase(found);
    return true;
}

int CTimer::onTick(void* data) {
    // A stop from another thread may come between the source's check and its dispatch.
    if (!g_source_is_destroyed(g_main_current_source()))
        static_cast<CTimer*>(data)->tick();
    return G_SOURCE_CONTINUE;
}

void CTimer::tick() {
    P<CTimer> self(this);
    {
        P<IMutex> mutex = m_callbacksMutex;
        CMutexLock lock(mutex);
        // A copy, so that a callback that breaks the rule and changes the list does no harm.
        const auto callbacks = m_callbacks;
        for (const auto& entry : callbacks) {
            // No exception may unwind through GLib: the thread's loop call raises the first.
            try {
                entry.second(this);
            } catch (...) {
                CMessageWindow::storePendingError(std::current_exception());
            }
        }
    }
    std::lock_guard lock(m_stateMutex);
    if (m_once)
        stopLocked();
}

} // namespace tessel::win32
