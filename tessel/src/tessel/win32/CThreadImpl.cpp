#include "tessel/win32/CThreadImpl.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/ISignalFactory.h"
#include "tessel/processMutex.h"
#include "tessel/stringConv.h"

#include <cstdio>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace tessel::win32 {

CThreadImpl::CThreadImpl(const SThreadStart& start)
    : m_storageManager(getThreadLocalStorageManager()), m_done(getSignalFactory()->createSignal()),
      m_owner(start.owner), m_routine(start.routine) {
    if (!m_routine)
        throw CInvalidArgError(u"no routine", u"createThread", nullptr, &typeid(CThreadImpl));
    m_done->reset();
    CMutexLock setUp(getProcessMutex());
    // The reference of the running thread; it is given back when the routine is done.
    addRef();
    try {
        m_thread = std::thread(&CThreadImpl::run, this);
    } catch (const std::system_error& error) {
        release();
        std::string text = std::string("Error creating thread (") + error.what() + ").";
        throw CError(fromUTF8(text.c_str()));
    }
    // The id is there before anyone can ask for it or set a priority.
    m_tid.wait(0);
}

CThreadImpl::~CThreadImpl() {
    if (!m_thread.joinable())
        return;
    // The last reference may go on the thread itself, which cannot wait for its own end.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CThreadImpl::run() {
    m_runningId = std::this_thread::get_id();
    m_tid = gettid();
    m_tid.notify_all();
    // No exception leaves a thread: it is reported and the thread ends as usual.
    try {
        m_routine();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessel: a thread routine ended with an exception: %s\n", error.what());
    } catch (...) {
        std::fputs("tessel: a thread routine ended with an unknown exception\n", stderr);
    }
    try {
        m_storageManager->removeThread();
    } catch (...) {
        std::fputs("tessel: a thread's thread-local values could not be dropped\n", stderr);
    }
    {
        std::lock_guard lock(m_lifeMutex);
        m_ended = true;
    }
    m_done->set();
    // Whatever the routine captured and the owner go only now, so that an owner that
    // joins this thread from its destructor finds it ended.
    m_routine = nullptr;
    m_owner.reset();
    release();
}

void CThreadImpl::join(int32_t timeoutMs) {
    if (m_runningId.load() == std::this_thread::get_id() && !m_done->isSet())
        throw CInvalidObjectStateError(u"a thread cannot wait for its own end", this);
    if (!m_done->wait(timeoutMs == 0 ? -1 : timeoutMs))
        throw CError(u"timeout for thread join reached");
}

int CThreadImpl::niceOfLevel(int32_t level) {
    switch (level) {
    case 0:
        return 19;
    case 1:
        return 10;
    case 2:
        return 5;
    case 4:
        return -5;
    case 5:
        return -10;
    case 6:
        return -20;
    default:
        return 0;
    }
}

void CThreadImpl::setPriority(int32_t level) {
    std::lock_guard lock(m_lifeMutex);
    if (m_ended)
        return;
    const pid_t tid = m_tid.load();
    sched_param param{};
    // Failures are ignored: without the right to raise a priority the thread keeps its own.
    if (level == 0) {
        sched_setscheduler(tid, SCHED_IDLE, &param);
        return;
    }
    if (sched_getscheduler(tid) == SCHED_IDLE)
        sched_setscheduler(tid, SCHED_OTHER, &param);
    setpriority(PRIO_PROCESS, id_t(tid), niceOfLevel(level));
}

uint64_t CThreadImpl::getId() {
    return uint64_t(m_tid.load());
}

} // namespace tessel::win32
