#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/ISignal.h"
#include "tessel/String.h"
#include "tessel/win32/IWin32Process.h"

#include <sys/types.h>

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// A program started without a shell, from an argument vector: the program's path, then
// the arguments text split by the Windows quoting rules. Only the standard streams are
// inherited. A watcher thread of the thread manager reaps the program when it ends,
// records its exit code and calls the exit callbacks; it holds a reference to this object
// until then, so no zombie stays behind and the callbacks always find their process.
class CProcess : public CObject, public virtual IWin32Process {
public:
    // Starts the program at once and applies the priority level (best effort). A missing
    // program raises CFileNotFoundError, any other failure CError, both with
    // "Error executing file '<path>': '<reason>'.".
    CProcess(const IURI& program, const String& arguments, const IURI* workingFolder, int32_t priorityLevel);
    ~CProcess() override;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    int32_t getProcessId() override;
    bool hasExited() override;
    int32_t getExitCode() override;
    // Sends SIGKILL; a program that has already been reaped raises CError
    // "Error terminating process".
    uint32_t terminate(uint32_t milliseconds) override;
    bool setPriority(int32_t level) override;
    int32_t getPriority() override;
    int getHandle() override;

    // The nice value of a priority level and back; nice values of no level give 0.
    static int niceOfLevel(int32_t level);
    static int32_t levelOfNice(int nice);

private:
    void watchExit();

    // Guards the reaped state, so that signals and priorities never reach a process id
    // that the system may already have given to another program.
    P<IMutex> m_mutex;
    P<ISignal> m_exited;
    pid_t m_pid = -1;
    int m_pidfd = -1;
    bool m_reaped = false;
    bool m_terminated = false;
    int32_t m_exitCode = -1;
};

} // namespace tessel::win32
