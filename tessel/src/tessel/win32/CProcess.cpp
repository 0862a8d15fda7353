#include "tessel/win32/CProcess.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/commandLine.h"
#include "tessel/win32/localPath.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tessel::win32 {

namespace {

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    if (utf8->isEmpty())
        return {};
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

[[noreturn]] void throwStartError(const std::string& path, int error) {
    const char* reason = strerrordesc_np(error);
    std::string message = "Error executing file '" + path + "': '" + (reason ? reason : "Unknown error") + "'.";
    String text = fromUTF8(message.c_str(), int32_t(message.size()));
    if (error == ENOENT || error == ENOTDIR)
        throw CFileNotFoundError(text);
    throw CError(text);
}

int32_t exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

CProcess::CProcess(const IURI& program, const String& arguments, const IURI* workingFolder, int32_t creationFlags)
    : m_mutex(createMutex()) {
    (void)creationFlags; // priority classes are not applied at start on Linux
    std::string path = toLocalPath(program);
    if (path.empty())
        throwStartError(utf8Of(const_cast<IURI&>(program).toString()), ENOENT);
    std::vector<std::string> args = splitCommandLine(utf8Of(arguments));
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder;
    if (workingFolder && !workingFolder->isEmpty()) {
        folder = toLocalPath(*workingFolder);
        if (folder.empty()) {
            posix_spawn_file_actions_destroy(&actions);
            throwStartError(path, ENOENT);
        }
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = -1;
    int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throwStartError(path, error);
    m_pid = pid;
}

CProcess::~CProcess() {
    if (m_pid > 0 && !m_exited) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            pid_t pid = m_pid;
            std::thread([pid] {
                int ignored = 0;
                while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }
}

int32_t CProcess::getProcessId() {
    return m_pid > 0 ? int32_t(m_pid) : -1;
}

bool CProcess::hasExited() {
    CMutexLock lock(m_mutex);
    if (m_exited || m_pid <= 0)
        return m_exited;
    int status = 0;
    pid_t result = waitpid(m_pid, &status, WNOHANG);
    if (result == m_pid) {
        m_exited = true;
        m_exitCode = exitCodeOf(status);
    } else if (result < 0 && errno == ECHILD) {
        // Reaped elsewhere; the code is lost.
        m_exited = true;
    }
    return m_exited;
}

int32_t CProcess::getExitCode() {
    if (!hasExited())
        return -1;
    CMutexLock lock(m_mutex);
    return m_exitCode;
}

} // namespace tessel::win32
