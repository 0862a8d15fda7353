#pragma once

#include "curlpp/ICURLBase.h"
#include "curlpp/http/CHTTPGetRequest.h"
#include "curlpp/http/CHTTPResponse.h"
#include "curlpp/http/IHTTPClient.h"
#include "tessel/CURI.h"
#include "tessel/IIOStream.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace httptest {

inline std::string utf8(const tessel::String& text) {
    tessel::String converted = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()), size_t(converted->getByteLength()));
}

inline tessel::String text(const std::string& utf8Text) {
    return tessel::fromUTF8(utf8Text.c_str(), int32_t(utf8Text.size()));
}

inline tessel::P<tessel::IURI> uri(const std::string& utf8Text) {
    return tessel::make<tessel::CURI>(text(utf8Text));
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

inline bool canConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

// A port the system had free a moment ago, for programs that cannot choose their own.
inline int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

inline bool haveProgram(const std::string& name) {
    for (const char* folder : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
        if (access((folder + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-http-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A program started with an argument vector, its output in a file; ended when done.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::string& outputPath) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool isRunning() const { return m_pid > 0; }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    // Waits for the program to end and answers its exit status.
    int wait() {
        int status = -1;
        if (m_pid > 0)
            waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

// The loopback test server (tests/data/http/peer.py), plain or over TLS.
class Peer {
public:
    explicit Peer(const TempDir& dir, const std::string& name = "peer", const std::string& certificate = "",
                  const std::string& key = "")
        : m_logPath(dir.file(name + ".log")), m_outputPath(dir.file(name + ".out")) {
        std::vector<std::string> arguments = {"python3", TESSEL_HTTP_TEST_DATA "/peer.py", "--log", m_logPath};
        if (!certificate.empty()) {
            arguments.insert(arguments.end(), {"--tls", certificate, key});
            m_scheme = "https";
        }
        m_process = std::make_unique<Process>(arguments, m_outputPath);
        waitUntil([&] { return readFile(m_outputPath).find('\n') != std::string::npos; });
        m_port = std::atoi(readFile(m_outputPath).c_str());
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Every request line and its fields received so far, one JSON object a line.
    std::string log() const { return readFile(m_logPath); }
    int requestCount() const {
        std::string text = log();
        return int(std::count(text.begin(), text.end(), '\n'));
    }

private:
    std::string m_logPath;
    std::string m_outputPath;
    std::string m_scheme = "http";
    std::unique_ptr<Process> m_process;
    int m_port = 0;
};

// The bytes of a response's body.
inline std::string body(curlpp::http::IHTTPResponse* response) {
    auto* memory = dynamic_cast<curlpp::http::CHTTPResponse*>(response);
    if (!memory)
        return {};
    auto* stream = tessel::queryCast<tessel::ISeekableInStream>(memory->getBodyStream().get());
    stream->seek(0);
    std::string bytes(size_t(stream->getSize()), '\0');
    stream->readExactly(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// What a program wrote to its standard output, after it ended.
inline std::string runProgram(const TempDir& dir, const std::vector<std::string>& arguments) {
    std::string output = dir.file("program.out");
    Process process(arguments, output);
    process.wait();
    return readFile(output);
}

// A GET that trusts the certificate of the loopback TLS peer (and nothing else), set on the
// handle after the client's reset.
class TrustingGetRequest : public curlpp::http::CHTTPGetRequest {
public:
    TrustingGetRequest(const tessel::IURI* url, std::string caFile)
        : CHTTPGetRequest(url), m_caFile(std::move(caFile)) {}
    void apply(curlpp::http::IHTTPClient* client) override {
        CHTTPGetRequest::apply(client);
        CURL* handle = tessel::queryCast<curlpp::ICURLBase>(client)->getHandle();
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }

private:
    std::string m_caFile;
};

} // namespace httptest
