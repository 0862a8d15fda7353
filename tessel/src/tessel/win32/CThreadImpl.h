#pragma once

#include "tessel/CObject.h"
#include "tessel/CThreadLocalStorageManager.h"
#include "tessel/ISignal.h"
#include "tessel/IThreadManager.h"

#include <atomic>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace tessel::win32 {

// A thread of the library. It starts when made and holds a reference to itself until its
// routine has returned and its done signal is set.
class CThreadImpl final : public CObject, public virtual IThread {
public:
    explicit CThreadImpl(const SThreadStart& start);
    ~CThreadImpl() override;
    CThreadImpl(const CThreadImpl&) = delete;
    CThreadImpl& operator=(const CThreadImpl&) = delete;

    void join(int32_t timeoutMs) override;
    void setPriority(int32_t level) override;
    uint64_t getId() override;

    // The nice value of a level (levels outside 0 to 6 are normal); level 0 runs under
    // SCHED_IDLE instead.
    static int niceOfLevel(int32_t level);

private:
    void run();

    // Held so that it outlives the thread, which drops its values there at the end.
    P<CThreadLocalStorageManager> m_storageManager;
    P<ISignal> m_done;
    PFrail<IBase> m_owner;
    std::function<void()> m_routine;
    std::atomic<std::thread::id> m_runningId;
    // The kernel id, known once the thread runs; the constructor waits for it.
    std::atomic<pid_t> m_tid{0};
    // Held while the priority is changed and while the thread ends, so that a priority
    // never goes to a kernel id that an ended thread left to another one.
    std::mutex m_lifeMutex;
    bool m_ended = false;
    std::thread m_thread;
};

} // namespace tessel::win32
