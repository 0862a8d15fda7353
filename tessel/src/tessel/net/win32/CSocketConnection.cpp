#include "tessel/net/win32/CSocketConnection.h"

namespace tessel::net::win32 {

CSocketConnection::CSocketConnection(CSocket* socket, INetAddress* localAddress, INetAddress* remoteAddress)
    : m_socket(socket), m_localAddress(localAddress ? localAddress->clone() : nullptr),
      m_remoteAddress(remoteAddress ? remoteAddress->clone() : nullptr), m_inStream(make<CInStream>(socket, this)),
      m_outStream(make<COutStream>(socket, this)) {}

CSocketConnection::~CSocketConnection() {
    // The streams may outlive the connection; they must not report back to it.
    if (m_inStream)
        m_inStream->unlink();
    if (m_outStream)
        m_outStream->unlink();
}

bool CSocketConnection::isConnected() {
    return m_socket && m_socket->isReady();
}

void CSocketConnection::waitUntilConnected() {
    if (m_socket)
        m_socket->waitReady();
}

P<IInStream> CSocketConnection::getInStream() {
    return m_inStream.get();
}

P<IOutStream> CSocketConnection::getOutStream() {
    return m_outStream.get();
}

P<INetAddress> CSocketConnection::getLocalAddress() {
    return m_localAddress;
}

P<INetAddress> CSocketConnection::getRemoteAddress() {
    return m_remoteAddress;
}

void CSocketConnection::close() {
    // Keep this connection alive while its streams report back.
    P<IBase> self(static_cast<IConnection*>(this));
    if (P<CInStream> in = m_inStream)
        in->close();
    if (P<COutStream> out = m_outStream)
        out->close();
}

void CSocketConnection::onStreamClosed(IBase* stream) {
    if (m_inStream && stream == static_cast<IBase*>(m_inStream.get()))
        m_inStream = nullptr;
    else if (m_outStream && stream == static_cast<IBase*>(m_outStream.get()))
        m_outStream = nullptr;
    if (!m_inStream && !m_outStream && m_socket) {
        m_socket->close();
        m_socket = nullptr;
    }
}

CSocketConnection::CInStream::CInStream(CSocket* socket, CSocketConnection* connection)
    : CSocketInStream(socket, true, false), m_connection(connection) {}

CSocketConnection::CInStream::~CInStream() {
    if (m_connection)
        m_connection->onStreamClosed(this);
}

void CSocketConnection::CInStream::close() {
    // The connection drops its reference to this stream while it is told.
    P<IBase> self(static_cast<IInStream*>(this));
    if (closeSocket() && m_connection)
        std::exchange(m_connection, nullptr)->onStreamClosed(this);
}

CSocketConnection::COutStream::COutStream(CSocket* socket, CSocketConnection* connection)
    : CSocketOutStream(socket, true, false), m_connection(connection) {}

CSocketConnection::COutStream::~COutStream() {
    if (m_connection)
        m_connection->onStreamClosed(this);
}

void CSocketConnection::COutStream::close() {
    P<IBase> self(static_cast<IOutStream*>(this));
    if (closeSocket() && m_connection)
        std::exchange(m_connection, nullptr)->onStreamClosed(this);
}

} // namespace tessel::net::win32
