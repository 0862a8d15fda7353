#include "tessel/win32/CThreadManager.h"

#include "tessel/win32/CThreadImpl.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace tessel::win32 {

P<IThread> CThreadManager::createThread(const SThreadStart& start) {
    return make<CThreadImpl>(start);
}

void CThreadManager::yield(bool longer) {
    if (longer)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
        std::this_thread::yield();
}

void CThreadManager::sleep(int32_t milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t CThreadManager::getCurrentThreadId() {
    return static_cast<uint64_t>(gettid());
}

bool CThreadManager::isMainThread() {
    // The thread that started the process carries the process id.
    return gettid() == getpid();
}

} // namespace tessel::win32
