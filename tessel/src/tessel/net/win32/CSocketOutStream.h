#pragma once

#include "tessel/CObject.h"
#include "tessel/IOutStream.h"
#include "tessel/net/win32/CSocket.h"

namespace tessel::net::win32 {

// Writes a socket. Every write is sent at once, so flushing has nothing to do. Writes
// wait while the socket takes nothing (also while it is still connecting); a wait that
// sees no progress for the socket's stall time-out raises CSocketError ETIMEDOUT.
class CSocketOutStream : public CObject, public virtual IOutStream {
public:
    // `disconnectOnClose`: close shuts the sending side down; `closeSocket`: close
    // closes the socket.
    CSocketOutStream(CSocket* socket, bool disconnectOnClose, bool closeSocket);
    ~CSocketOutStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void write(const void* buffer, int32_t count) override;
    int32_t writeSome(const void* buffer, int32_t count) override;
    void flush() override;

protected:
    bool closeSocket();

private:
    CSocket* checkOpen();

    P<CSocket> m_socket;
    bool m_disconnectOnClose;
    bool m_closeSocket;
    int64_t m_bytesWritten = 0;
};

} // namespace tessel::net::win32
