#pragma once

// Real peers on the loopback interface for the network tests: socat listeners on ports
// the system chooses, and a dnsmasq server with records of the tests' own.

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testsupport/Run.h"

namespace nettest {

inline bool haveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    }
    for (const char* extra : {"/usr/sbin/", "/sbin/"}) {
        if (access((std::string(extra) + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// A temporary file name of this process.
inline std::string tempPath(const char* what) {
    static int counter = 0;
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/tessel-net-test-" + std::to_string(getpid()) + "-" + what + "-" +
           std::to_string(++counter);
}

// A program with its standard input (and output, when wanted) on pipes and its error
// output in a file.
class Program {
public:
    Program(std::vector<std::string> arguments, bool pipeOutput = false) : m_errorPath(tempPath("stderr")) {
        int input[2], output[2] = {-1, -1};
        if (pipe2(input, O_CLOEXEC) != 0 || (pipeOutput && pipe2(output, O_CLOEXEC) != 0))
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        if (pipeOutput)
            posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, m_errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_pid = testsupport::spawn(arguments, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        m_input = input[1];
        if (pipeOutput) {
            close(output[1]);
            m_output = output[0];
        }
    }
    ~Program() {
        closeInput();
        if (m_output >= 0)
            close(m_output);
        stop();
        unlink(m_errorPath.c_str());
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    bool running() {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGCONT);
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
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
    // Up to `count` bytes of the program's output, or what came within the time-out.
    std::string receive(size_t count, int timeoutMs = 5000) {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{m_output, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = read(m_output, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(buffer, size_t(n));
        }
        return bytes;
    }
    std::string errorOutput() {
        std::ifstream file(m_errorPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_errorPath;
};

// socat listening on 127.0.0.1 on a port the system chose, serving one connection (or
// every connection with ",fork" in the options) with the given address.
class SocatListener {
public:
    explicit SocatListener(const std::string& peer, const std::string& listenOptions = "", bool pipeOutput = false)
        : m_program({"socat", "-d", "-d", "TCP-LISTEN:0,bind=127.0.0.1,reuseaddr" + listenOptions, peer}, pipeOutput) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_program.started() && std::chrono::steady_clock::now() < deadline) {
            const std::string text = m_program.errorOutput();
            const size_t at = text.find("listening on AF=2 127.0.0.1:");
            if (at != std::string::npos) {
                const size_t start = at + std::string("listening on AF=2 127.0.0.1:").size();
                const size_t end = text.find_first_not_of("0123456789", start);
                if (end != std::string::npos && end > start) {
                    m_port = std::stoi(text.substr(start, end - start));
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // 0 when socat could not be started.
    int port() const { return m_port; }
    Program& program() { return m_program; }

private:
    Program m_program;
    int m_port = 0;
};

// A port on 127.0.0.1 that nobody listens on: the system picks it, and it is let go at once.
inline int unusedPort(int type = SOCK_STREAM) {
    const int handle = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(handle);
    return port;
}

inline bool canConnect(int port) {
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool ok = connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(handle);
    return ok;
}

// dnsmasq answering on 127.0.0.1 from its own records only; the port is one the system
// gave out, tried again when another program took it meanwhile.
class DnsServer {
public:
    explicit DnsServer(const std::vector<std::string>& records) {
        for (int attempt = 0; attempt < 5 && !m_port; ++attempt) {
            const int port = unusedPort(SOCK_DGRAM);
            if (!port)
                continue;
            std::vector<std::string> arguments = {"dnsmasq",
                                                  "--keep-in-foreground",
                                                  "--no-daemon",
                                                  "--port=" + std::to_string(port),
                                                  "--listen-address=127.0.0.1",
                                                  "--bind-interfaces",
                                                  "--no-resolv",
                                                  "--no-hosts",
                                                  "--no-poll",
                                                  "--conf-file=/dev/null",
                                                  "--pid-file=",
                                                  "--log-facility=-"};
            if (geteuid() == 0)
                arguments.push_back("--user=root");
            arguments.insert(arguments.end(), records.begin(), records.end());
            m_program = std::make_unique<Program>(arguments);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (m_program->running() && std::chrono::steady_clock::now() < deadline) {
                if (canConnect(port)) {
                    m_port = port;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!m_port)
                m_program.reset();
        }
    }

    int port() const { return m_port; }

private:
    std::unique_ptr<Program> m_program;
    int m_port = 0;
};

// The standard output of a program run with these arguments, without a shell.
inline std::string outputOf(std::vector<std::string> arguments) {
    Program program(std::move(arguments), true);
    program.closeInput();
    std::string text = program.receive(1 << 20, 20000);
    return text;
}

} // namespace nettest
