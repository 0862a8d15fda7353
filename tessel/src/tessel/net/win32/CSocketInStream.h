#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/net/win32/CSocket.h"

#include <memory>

namespace tessel::net::win32 {

// Reads a socket. Reads wait while the socket has nothing to give; a wait that sees no
// progress for the socket's stall time-out raises CSocketError ETIMEDOUT. Once the peer
// has closed its side the end flag stays set.
class CSocketInStream : public CObject, public virtual IInStream {
public:
    // `shutdownOnClose`: close shuts the receive side down; `closeSocket`: close closes
    // the socket.
    CSocketInStream(CSocket* socket, bool shutdownOnClose, bool closeSocket);
    ~CSocketInStream() override;

    int64_t getPosition() override;
    // -1: a socket has no size.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readExactly(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    // What has arrived, without waiting.
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExactly(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipSome(int32_t count) override;
    bool isEnd() override;

protected:
    // Releases the socket once; false when it was released before.
    bool closeSocket();

private:
    CSocket* checkOpen();
    int32_t readAvailable(void* buffer, int32_t count);
    char* scratch();

    P<CSocket> m_socket;
    bool m_shutdownOnClose;
    bool m_closeSocket;
    int64_t m_bytesRead = 0;
    std::unique_ptr<char[]> m_scratch;
    bool m_end = false;
};

} // namespace tessel::net::win32
