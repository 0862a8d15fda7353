#pragma once

#include "tessel/CObject.h"

#include <atomic>
#include <cstdint>

namespace tessel::net::win32 {

// Owns one non-blocking socket descriptor and tells when a connection attempt on it has
// ended: the socket is ready from the first poll that finds it readable, writable or in
// error. Each stream over the socket is used by one thread at a time; the input and the
// output stream may be used by two threads at once, but only one closes the socket.
class CSocket : public CObject {
public:
    enum : int { eReadable = 1, eWritable = 2, eError = 4 };
    // How long a wait may go without any progress before it fails with ETIMEDOUT.
    static constexpr int32_t DEFAULT_STALL_TIMEOUT_MS = 60000;

    // Takes over the descriptor (-1 for none) and makes it non-blocking.
    explicit CSocket(int handle);
    ~CSocket() override;

    int getHandle() const { return m_handle; }
    // The conditions found within the time-out (negative: no limit): readable, writable,
    // error; 0 when none or when poll fails.
    int poll(int32_t timeoutMs);
    bool isReady();
    // Waits until the socket is ready; CSocketError ETIMEDOUT after the stall time-out.
    void waitReady();
    // Waits until the socket can be read (or has failed or been closed by the peer), or
    // written; CSocketError ETIMEDOUT after the stall time-out.
    void waitReadable();
    void waitWritable();
    // The count received; 0 when nothing is there yet; -1 once the peer has closed.
    int32_t receive(void* buffer, int32_t size);
    // The count sent; 0 when the socket takes nothing now. Never raises SIGPIPE.
    int32_t send(const void* data, int32_t length);
    void shutdownReceive();
    void sendDisconnect();
    void close();

    int32_t getStallTimeout() const { return m_stallTimeoutMs; }
    void setStallTimeout(int32_t milliseconds) { m_stallTimeoutMs = milliseconds; }

private:
    void waitFor(short events);

    int m_handle;
    std::atomic<bool> m_ready{false};
    int32_t m_stallTimeoutMs = DEFAULT_STALL_TIMEOUT_MS;
};

} // namespace tessel::net::win32
