#include "tessel/win32/CMessageWindow.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/startupConstants.h"

#include <glib.h>

#include <algorithm>

namespace tessel::win32 {

namespace {

struct SThreadState {
    std::vector<CMessageWindow*> windows;
    CMessageWindow::MessageFilter filter = nullptr;
    void* filterData = nullptr;
    std::exception_ptr pendingError;
};

// Shared with the thread's windows, which may outlive the thread's own storage (the
// main thread's service goes after its thread-local objects at exit).
thread_local std::shared_ptr<SThreadState> t_stateHolder;

SThreadState& threadState() {
    if (!t_stateHolder)
        t_stateHolder = std::make_shared<SThreadState>();
    return *t_stateHolder;
}

} // namespace

std::shared_ptr<void> CMessageWindow::getThreadState() {
    threadState();
    return t_stateHolder;
}

struct CMessageWindow::SSource {
    GSource base;
    CMessageWindow* window;
};

CMessageWindow::CMessageWindow() : m_functionsMutex(createMutex()) {
    static GSourceFuncs funcs = {&CMessageWindow::sourcePrepare, &CMessageWindow::sourceCheck,
                                 &CMessageWindow::sourceDispatch, nullptr, nullptr, nullptr};
    m_context = g_main_context_ref_thread_default();
    m_source = g_source_new(&funcs, sizeof(SSource));
    reinterpret_cast<SSource*>(m_source)->window = this;
    g_source_set_name(m_source, "tessel.win32.CMessageWindow");
    if (g_source_attach(m_source, m_context) == 0) {
        g_source_unref(m_source);
        g_main_context_unref(m_context);
        throw CError(u"Error creating window.");
    }
    m_threadState = getThreadState();
    static_cast<SThreadState*>(m_threadState.get())->windows.push_back(this);
}

CMessageWindow::~CMessageWindow() {
    m_destructListeners.notifyAll([this](IObjectDestructListener* listener) {
        listener->onObjectDestructed(static_cast<IBase*>(this));
    });
    std::erase(static_cast<SThreadState*>(m_threadState.get())->windows, this);
    g_source_destroy(m_source);
    g_source_unref(m_source);
    g_main_context_unref(m_context);
}

intptr_t CMessageWindow::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_functions.empty()) {
        CMutexLock lock(m_functionsMutex);
        for (const MessageFunction& function : m_functions)
            function(message, wParam, lParam);
    }
    m_listeners.notifyAll([&](IMessageListener* listener) { listener->onMessage(message, wParam, lParam); });
    return 0;
}

void CMessageWindow::addMessageListener(IMessageListener* listener) {
    m_listeners.add(listener, false);
}

bool CMessageWindow::removeMessageListener(IMessageListener* listener) {
    return m_listeners.remove(listener);
}

void CMessageWindow::addMessageFunction(MessageFunction function) {
    CMutexLock lock(m_functionsMutex);
    m_functions.push_back(std::move(function));
}

void CMessageWindow::addDestructListener(IObjectDestructListener* listener, bool owning) {
    m_destructListeners.add(listener, owning);
}

bool CMessageWindow::removeDestructListener(IObjectDestructListener* listener) {
    return m_destructListeners.remove(listener);
}

bool CMessageWindow::postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back({message, wParam, lParam});
    }
    g_main_context_wakeup(m_context);
    return true;
}

void CMessageWindow::pumpOneMessage() {
    P<CMessageWindow> self(this);
    // One of its own already queued is taken at once, as the other sources may never fire.
    if (hasQueued()) {
        dispatchQueued(1);
        return;
    }
    const uint64_t before = m_handled;
    while (m_handled == before) {
        g_main_context_iteration(m_context, TRUE);
        rethrowPendingError();
    }
}

bool CMessageWindow::hasQueued() {
    std::lock_guard lock(m_queueMutex);
    return !m_queue.empty();
}

bool CMessageWindow::takeQueued(SQueued& out) {
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

int32_t CMessageWindow::dispatchPending() {
    size_t count;
    {
        std::lock_guard lock(m_queueMutex);
        count = m_queue.size();
    }
    // Only what is queued now: a listener that posts again is served next time.
    return dispatchQueued(count);
}

int32_t CMessageWindow::dispatchQueued(size_t count) {
    P<CMessageWindow> self(this);
    int32_t handled = 0;
    SQueued queued;
    while (count-- > 0 && takeQueued(queued)) {
        ++handled;
        ++m_handled;
        SWindowMessage message{this, queued.message, queued.wParam, queued.lParam};
        const SThreadState& state = *static_cast<SThreadState*>(m_threadState.get());
        if (state.filter && state.filter(state.filterData, message))
            continue;
        onMessage(queued.message, queued.wParam, queued.lParam);
    }
    return handled;
}

int32_t CMessageWindow::dispatchThreadMessages() {
    SThreadState& state = threadState();
    const std::vector<CMessageWindow*> windows = state.windows;
    int32_t handled = 0;
    for (CMessageWindow* window : windows) {
        if (std::find(state.windows.begin(), state.windows.end(), window) != state.windows.end())
            handled += window->dispatchPending();
    }
    return handled;
}

void CMessageWindow::setThreadMessageFilter(MessageFilter filter, void* data) {
    threadState().filter = filter;
    threadState().filterData = data;
}

void CMessageWindow::clearThreadMessageFilter(const std::shared_ptr<void>& threadState, void* data) {
    SThreadState& state = *static_cast<SThreadState*>(threadState.get());
    if (state.filterData == data) {
        state.filter = nullptr;
        state.filterData = nullptr;
    }
}

void CMessageWindow::storePendingError(std::exception_ptr error) {
    // The first error is the one the caller hears about.
    SThreadState& state = threadState();
    if (!state.pendingError)
        state.pendingError = std::move(error);
}

void CMessageWindow::rethrowPendingError() {
    SThreadState& state = threadState();
    if (state.pendingError)
        std::rethrow_exception(std::exchange(state.pendingError, nullptr));
}

int CMessageWindow::sourcePrepare(GSource* source, int* timeout) {
    *timeout = -1;
    return reinterpret_cast<SSource*>(source)->window->hasQueued();
}

int CMessageWindow::sourceCheck(GSource* source) {
    return reinterpret_cast<SSource*>(source)->window->hasQueued();
}

int CMessageWindow::sourceDispatch(GSource* source, int (*)(void*), void*) {
    // No exception may unwind through GLib.
    try {
        reinterpret_cast<SSource*>(source)->window->dispatchPending();
    } catch (...) {
        storePendingError(std::current_exception());
    }
    return G_SOURCE_CONTINUE;
}

} // namespace tessel::win32
