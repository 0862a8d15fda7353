#include "tessel/net/win32/CSocketOutStream.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/streamChecks.h"

namespace tessel::net::win32 {

CSocketOutStream::CSocketOutStream(CSocket* socket, bool disconnectOnClose, bool closeSocket)
    : m_socket(socket), m_disconnectOnClose(disconnectOnClose), m_closeSocket(closeSocket) {}

CSocketOutStream::~CSocketOutStream() {
    closeSocket();
}

int64_t CSocketOutStream::getPosition() {
    return m_bytesWritten;
}

int64_t CSocketOutStream::getSize() {
    return -1;
}

bool CSocketOutStream::isClosed() {
    return !m_socket;
}

void CSocketOutStream::close() {
    closeSocket();
}

bool CSocketOutStream::closeSocket() {
    if (!m_socket)
        return false;
    P<CSocket> socket = std::move(m_socket);
    if (m_disconnectOnClose)
        socket->sendDisconnect();
    if (m_closeSocket)
        socket->close();
    return true;
}

P<IURI> CSocketOutStream::getURI() {
    return nullptr;
}

CSocket* CSocketOutStream::checkOpen() {
    if (!m_socket)
        throw CStreamClosedError();
    return m_socket;
}

void CSocketOutStream::write(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CSocketOutStream::write", this);
    const char* bytes = static_cast<const char*>(buffer);
    int32_t done = 0;
    for (;;) {
        done += writeSome(bytes + done, count - done);
        if (done >= count)
            return;
        checkOpen()->waitWritable();
    }
}

int32_t CSocketOutStream::writeSome(const void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CSocketOutStream::writeSome", this);
    CSocket* socket = checkOpen();
    if (count == 0 || !socket->isReady())
        return 0;
    const int32_t sent = socket->send(buffer, count);
    m_bytesWritten += sent;
    return sent;
}

void CSocketOutStream::flush() {}

} // namespace tessel::net::win32
