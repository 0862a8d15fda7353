#pragma once

#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include "testsupport/Run.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// A String's characters as UTF-8, so that failures print readable text.
inline std::string textOf(const tessel::String& text) {
    return testsupport::utf8(text);
}

inline std::string zipFixture(const char* name) {
    return std::string(TESSEL_ZIP_TEST_DATA) + "/" + name;
}

inline tessel::P<tessel::IURI> uriOfPath(const std::string& path) {
    return tessel::getPathes()->toURI(tessel::fromUTF8(path.c_str()));
}

struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a program with its arguments, no shell, and collects what it prints.
inline ToolResult runTool(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const pid_t pid = testsupport::spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ToolResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    if (pid >= 0)
        result.status = testsupport::exitStatus(pid);
    return result;
}

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("zip") {}
    std::string path(const std::string& name) const { return file(name); }
};

// Sets TZ while it lives.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};
