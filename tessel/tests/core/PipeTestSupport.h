#pragma once

#include "tessel/String.h"
#include "tessel/stringConv.h"

#include "testsupport/Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pipetest {

// A pipe name no other test or test run uses.
inline tessel::String uniqueName(const char* what) {
    static std::atomic<int> counter{0};
    const std::string name =
        std::string("tessel-test-") + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    return tessel::fromUTF8(name.c_str());
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A program of the system (socat) started with its standard input and output on pipes,
// so that the test talks to the other end of a socket through it.
class Peer {
public:
    explicit Peer(const std::vector<std::string>& arguments) {
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        m_pid = testsupport::spawn(arguments, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
    }
    ~Peer() {
        closeInput();
        if (m_output >= 0)
            close(m_output);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool started() const { return m_pid > 0; }
    void send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(m_input, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }
    void closeInput() {
        if (m_input >= 0)
            close(m_input);
        m_input = -1;
    }
    // Exactly `count` bytes of the program's output, or what came within the time-out.
    std::string receive(size_t count, int timeoutMs = 5000) {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry {m_output, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0)
                break;
            char buffer[256];
            const ssize_t n = read(m_output, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(buffer, size_t(n));
        }
        return bytes;
    }
    // The exit status once the program has ended, -1 when it still runs after the time-out.
    int waitExit(int timeoutMs = 5000) {
        int status = 0;
        if (!waitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs))
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

} // namespace pipetest
