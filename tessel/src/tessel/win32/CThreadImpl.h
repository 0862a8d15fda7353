#pragma once

#include "tessel/CObject.h"
#include "tessel/CThreadLocalStorageManager.h"
#include "tessel/ISignal.h"
#include "tessel/IThreadManager.h"

#include <atomic>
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

private:
    void run();

    // Held so that it outlives the thread, which drops its values there at the end.
    P<CThreadLocalStorageManager> m_storageManager;
    P<ISignal> m_done;
    PFrail<IBase> m_owner;
    std::function<void()> m_routine;
    std::atomic<std::thread::id> m_runningId;
    std::thread m_thread;
};

} // namespace tessel::win32
