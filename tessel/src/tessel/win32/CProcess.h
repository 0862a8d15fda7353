#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IProcess.h"
#include "tessel/String.h"

#include <sys/types.h>

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// A program started without a shell, from an argument vector. The process is reaped when
// asked whether it ended; one still running when this object goes is reaped by a
// helper thread, so no zombie stays behind.
class CProcess : public CObject, public virtual IProcess {
public:
    // Starts the program at once. A missing program raises CFileNotFoundError, any other
    // failure CError, both with "Error executing file '<path>': '<reason>'.".
    CProcess(const IURI& program, const String& arguments, const IURI* workingFolder, int32_t creationFlags);
    ~CProcess() override;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    int32_t getProcessId() override;
    bool hasExited() override;
    int32_t getExitCode() override;

private:
    P<IMutex> m_mutex;
    pid_t m_pid = -1;
    bool m_exited = false;
    int32_t m_exitCode = -1;
};

} // namespace tessel::win32
