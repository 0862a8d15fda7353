#pragma once

#include "tessel/ITimeManager.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace timetest {

// Sets an environment variable for the lifetime of the object and restores it afterwards;
// a null value removes it for that time. TZ is read again on both changes.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~EnvScope() {
        if (m_hadOld)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
        tzset();
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_hadOld = false;
};

class ZoneScope : public EnvScope {
public:
    explicit ZoneScope(const std::string& zone) : EnvScope("TZ", zone.c_str()) {}
};

inline tessel::DateTimeFields record(int year, int month, int day, int hour, int minute, int second,
                                     int millisecond = 0) {
    tessel::DateTimeFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    f.millisecond = millisecond;
    return f;
}

// Year to microsecond and the day of the week.
inline std::vector<int> fieldsOf(const tessel::DateTimeFields& f) {
    return {f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, f.microsecond, f.dayOfWeek};
}

// Runs a program with the process's environment and answers its standard output, or
// nothing when it could not run or failed.
inline bool runProgram(const std::vector<std::string>& arguments, std::string& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output.clear();
    if (rc == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace timetest
