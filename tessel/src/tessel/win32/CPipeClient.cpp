#include "tessel/win32/CPipeClient.h"

#include "tessel/streamChecks.h"
#include "tessel/CAbortedError.h"
#include "tessel/CException.h"
#include "tessel/CFinishedError.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"
#include "tessel/win32/pipePath.h"
#include "tessel/win32/win32Errors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tessel::win32 {

namespace {

[[noreturn]] void throwInvalidHandle() {
    throw CException(String(u"Invalid pipe handle"));
}

} // namespace

// The streams point back at their client without a reference; the client cuts the link
// when it goes, so a stream that outlives it reads as closed.
class CPipeClient::CInStream : public CObject, public virtual IPipeInStream {
public:
    explicit CInStream(CPipeClient* client) : m_client(client) {}
    void detach() { m_client = nullptr; }

    void setTimeout(uint32_t) override {}
    int32_t getAvailable() override { return owner()->getAvailable(); }
    void readExactly(void* buffer, int32_t count) override {
        checkStreamBuffer(buffer, count, u"CPipeClient::CInStream::readExactly", this);
        owner()->read(buffer, count);
    }
    int32_t read(void* buffer, int32_t count) override {
        checkStreamBuffer(buffer, count, u"CPipeClient::CInStream::read", this);
        const int32_t available = std::min(owner()->getAvailable(), count);
        if (available > 0)
            m_client->read(buffer, available);
        return std::max(available, 0);
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEnd() override { return false; }
    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return !m_client || !m_client->isConnected(); }
    void close() override {
        if (m_client)
            m_client->disconnect();
    }
    P<IURI> getURI() override { return nullptr; }

private:
    CPipeClient* owner() {
        if (!m_client)
            throwInvalidHandle();
        return m_client;
    }

    CPipeClient* m_client;
};

class CPipeClient::COutStream : public CObject, public virtual IPipeOutStream {
public:
    explicit COutStream(CPipeClient* client) : m_client(client) {}
    void detach() { m_client = nullptr; }

    void write(const void* buffer, int32_t count) override {
        checkStreamBuffer(buffer, count, u"CPipeClient::COutStream::write", this);
        if (!m_client)
            throwInvalidHandle();
        m_client->write(buffer, count);
    }
    int32_t writeSome(const void* buffer, int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}
    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return !m_client || !m_client->isConnected(); }
    void close() override {
        if (m_client)
            m_client->disconnect();
    }
    P<IURI> getURI() override { return nullptr; }

private:
    CPipeClient* m_client;
};

CPipeClient::CPipeClient(const String& name)
    : m_name(name), m_inStream(make<CInStream>(this)), m_outStream(make<COutStream>(this)) {}

CPipeClient::CPipeClient(int socket)
    : m_socket(socket), m_name(u""), m_inStream(make<CInStream>(this)), m_outStream(make<COutStream>(this)) {}

CPipeClient::~CPipeClient() {
    m_inStream->detach();
    m_outStream->detach();
    closeSocket();
}

bool CPipeClient::isOwnUser(int socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == geteuid();
}

bool CPipeClient::connect() {
    if (m_socket.load() >= 0)
        return true;
    const std::string path = pipeSocketPath(m_name);
    if (!fitsSocketAddress(path))
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // A full backlog answers EAGAIN: the server is busy, so try again for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        int result;
        do {
            result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            if (!isOwnUser(fd)) {
                ::close(fd);
                return false;
            }
            m_aborted = false;
            m_socket = fd;
            return true;
        }
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CPipeClient::closeSocket(int expected) {
    int fd = expected;
    if (expected < 0)
        fd = m_socket.exchange(-1);
    else if (!m_socket.compare_exchange_strong(fd, -1))
        return;
    if (fd < 0)
        return;
    shutdown(fd, SHUT_RDWR);
    std::unique_lock lastUse(m_socketUse);
    ::close(fd);
}

bool CPipeClient::disconnect() {
    if (m_socket.load() >= 0)
        m_aborted = true;
    closeSocket();
    return true;
}

int CPipeClient::checkedSocket() const {
    const int fd = m_socket.load();
    if (fd < 0)
        throwInvalidHandle();
    return fd;
}

bool CPipeClient::isConnected() {
    int fd;
    {
        std::shared_lock use(m_socketUse);
        fd = m_socket.load();
        if (fd < 0)
            return false;
        pollfd entry {fd, POLLIN, 0};
        if (poll(&entry, 1, 0) < 0)
            return true;
        if (entry.revents & POLLIN) {
            // Data that the peer sent before it left can still be read.
            char byte;
            const ssize_t peeked = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EINTR)))
                return true;
        } else if (!(entry.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return true;
        }
    }
    closeSocket(fd);
    return false;
}

void CPipeClient::write(const void* buffer, int32_t count) {
    std::shared_lock use(m_socketUse);
    const int fd = checkedSocket();
    checkStreamBuffer(buffer, count, u"CPipeClient::write", this);
    const char* data = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t sent = send(fd, data + done, size_t(count - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            throw CException(String(u"Error write data to pipe"));
        done += int32_t(sent);
    }
}

bool CPipeClient::writeByte(uint8_t byte) {
    std::shared_lock use(m_socketUse);
    const int fd = checkedSocket();
    ssize_t sent;
    do {
        sent = send(fd, &byte, 1, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == 1;
}

void CPipeClient::read(void* buffer, int32_t count) {
    std::shared_lock use(m_socketUse);
    const int fd = checkedSocket();
    checkStreamBuffer(buffer, count, u"CPipeClient::read", this);
    char* data = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t got = recv(fd, data + done, size_t(count - done), 0);
        if (got > 0) {
            done += int32_t(got);
            continue;
        }
        const int error = got < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        if (m_aborted.load())
            throw CAbortedError(String(u"Read was aborted"));
        if (got == 0 || error == ECONNRESET || error == EPIPE)
            throw CFinishedError(String(u"Pipe was closed"));
        String message(u"Error read data from pipe: ");
        message.append(getWin32ErrorText(error));
        throw CException(message);
    }
}

int32_t CPipeClient::getAvailable() {
    std::shared_lock use(m_socketUse);
    const int fd = checkedSocket();
    int available = 0;
    if (ioctl(fd, FIONREAD, &available) != 0 || available < 0)
        return 0;
    return int32_t(available);
}

P<IPipeInStream> CPipeClient::getInStream() {
    if (!isConnected())
        return nullptr;
    return m_inStream;
}

P<IPipeOutStream> CPipeClient::getOutStream() {
    if (!isConnected())
        return nullptr;
    return m_outStream;
}

P<IBase> CPipeClient::getAttachment() {
    std::lock_guard guard(m_attachmentMutex);
    return m_attachment;
}

void CPipeClient::setAttachment(IBase* object) {
    P<IBase> old;
    std::lock_guard guard(m_attachmentMutex);
    old = std::move(m_attachment);
    m_attachment = P<IBase>(object);
}

} // namespace tessel::win32
