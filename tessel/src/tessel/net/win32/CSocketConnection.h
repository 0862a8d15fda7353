#pragma once

#include "tessel/CObject.h"
#include "tessel/net/IConnection.h"
#include "tessel/net/win32/CSocket.h"
#include "tessel/net/win32/CSocketInStream.h"
#include "tessel/net/win32/CSocketOutStream.h"

namespace tessel::net::win32 {

// A connection over one socket with an input and an output stream, each linked back to
// it. Closing the input stream shuts the receive side down, closing the output stream
// sends the disconnect; once both are closed the socket is closed.
class CSocketConnection : public CObject, public virtual IConnection {
public:
    class CInStream;
    class COutStream;

    CSocketConnection(CSocket* socket, INetAddress* localAddress, INetAddress* remoteAddress);
    ~CSocketConnection() override;

    bool isConnected() override;
    void waitUntilConnected() override;
    P<IInStream> getInStream() override;
    P<IOutStream> getOutStream() override;
    P<INetAddress> getLocalAddress() override;
    P<INetAddress> getRemoteAddress() override;
    void close() override;

    // Told by a stream of this connection when it closes.
    virtual void onStreamClosed(IBase* stream);

    // The socket, null once both streams are closed.
    CSocket* getSocket() const { return m_socket; }

protected:
    P<CSocket> m_socket;
    P<INetAddress> m_localAddress;
    P<INetAddress> m_remoteAddress;

private:
    P<CInStream> m_inStream;
    P<COutStream> m_outStream;
};

class CSocketConnection::CInStream : public CSocketInStream {
public:
    CInStream(CSocket* socket, CSocketConnection* connection);
    ~CInStream() override;

    void close() override;
    void unlink() { m_connection = nullptr; }

private:
    CSocketConnection* m_connection;
};

class CSocketConnection::COutStream : public CSocketOutStream {
public:
    COutStream(CSocket* socket, CSocketConnection* connection);
    ~COutStream() override;

    void close() override;
    void unlink() { m_connection = nullptr; }

private:
    CSocketConnection* m_connection;
};

} // namespace tessel::net::win32
