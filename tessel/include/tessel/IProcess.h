#pragma once

#include "tessel/IBase.h"
#include "tessel/IMutex.h"
#include "tessel/P.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tessel {

// A started program, as the process factories hand it out. Besides its operations it
// keeps the callbacks to call when the program ends.
class IProcess : public virtual IBase {
public:
    using ExitCallback = std::function<void(IProcess*)>;

    // -1 without a process.
    virtual int32_t getProcessId() = 0;
    virtual bool hasExited() = 0;
    // -1 while the program runs; 0 to 255 once it ended (0 after `terminate`).
    virtual int32_t getExitCode() = 0;
    // Kills the program, then waits up to `milliseconds` (0xFFFFFFFF: without limit) for
    // its end: 0 when it ended, 258 when the time ran out.
    virtual uint32_t terminate(uint32_t milliseconds) = 0;
    // Levels -20, -10, 0, 10, 20 and 30, from idle to real time; any other value is 0.
    // False when the system refuses (raising the priority needs the privilege).
    virtual bool setPriority(int32_t level) = 0;
    // The level of the program's current priority; CError when it has gone.
    virtual int32_t getPriority() = 0;

    // Called once, first to last, on the thread that watches for the end. A callback
    // added after the end runs at once on the caller's thread, so none is missed.
    void addExitCallback(ExitCallback callback) {
        m_exitMutex->lock();
        if (m_exitCallbacksCalled) {
            try {
                callback(this);
            } catch (...) {
                m_exitMutex->unlock();
                throw;
            }
        } else {
            m_exitCallbacks.push_back(std::move(callback));
        }
        m_exitMutex->unlock();
    }

protected:
    IProcess() : m_exitMutex(createMutex()) {}
    IProcess(const IProcess&) = delete;
    IProcess& operator=(const IProcess&) = delete;

    // For the exit watch: runs every callback under the list's mutex; a failing callback
    // does not keep the others from running.
    void callExitCallbacks() {
        m_exitMutex->lock();
        m_exitCallbacksCalled = true;
        std::vector<ExitCallback> callbacks = std::move(m_exitCallbacks);
        m_exitCallbacks.clear();
        for (ExitCallback& callback : callbacks) {
            try {
                callback(this);
            } catch (...) {
            }
        }
        m_exitMutex->unlock();
    }

private:
    P<IMutex> m_exitMutex;
    std::vector<ExitCallback> m_exitCallbacks;
    bool m_exitCallbacksCalled = false;
};

} // namespace tessel
