#include "tessel/net/win32/CSocket.h"

#include "tessel/net/win32/CSocketError.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::net::win32 {

CSocket::CSocket(int handle) : m_handle(handle) {
    if (m_handle < 0)
        return;
    const int flags = fcntl(m_handle, F_GETFL);
    if (flags >= 0)
        fcntl(m_handle, F_SETFL, flags | O_NONBLOCK);
    if (poll(0) != 0)
        m_ready = true;
}

CSocket::~CSocket() {
    close();
}

int CSocket::poll(int32_t timeoutMs) {
    if (m_handle < 0)
        return 0;
    pollfd entry{m_handle, POLLIN | POLLOUT, 0};
    int found;
    do {
        found = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (found < 0 && errno == EINTR);
    if (found <= 0)
        return 0;
    int result = 0;
    if (entry.revents & POLLIN)
        result |= eReadable;
    if (entry.revents & POLLOUT)
        result |= eWritable;
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL))
        result |= eError;
    return result;
}

bool CSocket::isReady() {
    if (!m_ready && m_handle >= 0 && poll(0) != 0)
        m_ready = true;
    return m_ready;
}

void CSocket::waitReady() {
    if (m_ready || m_handle < 0)
        return;
    waitFor(POLLIN | POLLOUT);
    m_ready = true;
}

void CSocket::waitReadable() {
    waitFor(POLLIN);
}

void CSocket::waitWritable() {
    waitFor(POLLOUT);
}

void CSocket::waitFor(short events) {
    if (m_handle < 0)
        return;
    // Errors and hang-ups always end the wait; the next call on the socket tells which.
    pollfd entry{m_handle, events, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stallTimeoutMs);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            throw CSocketError(ETIMEDOUT);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        entry.revents = 0;
        const int found = ::poll(&entry, 1, int(left));
        if (found > 0)
            return;
        if (found < 0 && errno != EINTR)
            throw CSocketError(errno);
    }
}

int32_t CSocket::receive(void* buffer, int32_t size) {
    for (;;) {
        const ssize_t count = ::recv(m_handle, buffer, size_t(size), 0);
        if (count > 0)
            return int32_t(count);
        if (count == 0)
            return -1;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        throw CSocketError(errno);
    }
}

int32_t CSocket::send(const void* data, int32_t length) {
    for (;;) {
        const ssize_t count = ::send(m_handle, data, size_t(length), MSG_NOSIGNAL);
        if (count >= 0)
            return int32_t(count);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
            return 0;
        throw CSocketError(errno);
    }
}

void CSocket::shutdownReceive() {
    if (m_handle >= 0)
        ::shutdown(m_handle, SHUT_RD);
}

void CSocket::sendDisconnect() {
    if (m_handle >= 0)
        ::shutdown(m_handle, SHUT_WR);
}

void CSocket::close() {
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

} // namespace tessel::net::win32
