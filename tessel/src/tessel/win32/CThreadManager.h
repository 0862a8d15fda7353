#pragma once

#include "tessel/CObject.h"
#include "tessel/IThreadManager.h"

namespace tessel::win32 {

class CThreadManager : public CObject, public virtual IThreadManager {
public:
    P<IThread> createThread(const SThreadStart& start) override;
    void yield(bool longer) override;
    void sleep(int32_t milliseconds) override;
    // The kernel's thread id, the same number the thread-local storage manager keys by.
    uint64_t getCurrentThreadId() override;
    bool isMainThread() override;
};

} // namespace tessel::win32
