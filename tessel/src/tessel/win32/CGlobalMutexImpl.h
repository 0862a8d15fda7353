#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/String.h"

#include <memory>
#include <string>

namespace tessel::win32 {

// A re-entrant lock that every process of the user shares by name: within the process a
// recursive mutex decides which thread holds it, between processes an flock on
// "<name escaped>.lock" in the user's private velmora folder (XDG_RUNTIME_DIR, else the
// cache folder). The kernel drops the flock of a process that ends, so a holder that dies
// never blocks the others. Objects of one name in one process share their state, so a
// thread that holds the lock through one object also holds it through another.
class CGlobalMutexImpl : public CObject, public virtual IMutex {
public:
    // Opens or creates the lock file; a failure raises CException
    // "Error createing global mutex <name>".
    explicit CGlobalMutexImpl(const String& name);
    ~CGlobalMutexImpl() override;

    // Waits without limit; a failing lock file raises CException
    // "Error locking global mutex <name>".
    void lock() override;
    // A thread that does not hold the lock changes nothing.
    void unlock() override;
    // Waits up to the time-out (0xFFFFFFFF: without limit); never throws.
    bool tryLock(uint32_t timeoutMs) override;

    // The lock file of a name; its folder is made when missing. Raises CException when
    // there is no usable folder.
    static std::string getLockFilePath(const String& name);

    struct SShared;

private:
    std::shared_ptr<SShared> m_shared;
    String m_name;
};

} // namespace tessel::win32
