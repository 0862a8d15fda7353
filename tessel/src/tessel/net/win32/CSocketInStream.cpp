#include "tessel/net/win32/CSocketInStream.h"

#include "tessel/CURIError.h"
#include "tessel/IURI.h"
#include "tessel/streamChecks.h"

#include <algorithm>

namespace tessel::net::win32 {

namespace {

constexpr int32_t SCRATCH_SIZE = 1024;

} // namespace

CSocketInStream::CSocketInStream(CSocket* socket, bool shutdownOnClose, bool closeSocket)
    : m_socket(socket), m_shutdownOnClose(shutdownOnClose), m_closeSocket(closeSocket) {}

CSocketInStream::~CSocketInStream() {
    closeSocket();
}

int64_t CSocketInStream::getPosition() {
    return m_bytesRead;
}

int64_t CSocketInStream::getSize() {
    return -1;
}

bool CSocketInStream::isClosed() {
    return !m_socket;
}

void CSocketInStream::close() {
    closeSocket();
}

bool CSocketInStream::closeSocket() {
    if (!m_socket)
        return false;
    P<CSocket> socket = std::move(m_socket);
    if (m_shutdownOnClose)
        socket->shutdownReceive();
    if (m_closeSocket)
        socket->close();
    m_scratch.reset();
    return true;
}

P<IURI> CSocketInStream::getURI() {
    return nullptr;
}

CSocket* CSocketInStream::checkOpen() {
    if (!m_socket)
        throw CStreamClosedError();
    return m_socket;
}

int32_t CSocketInStream::readAvailable(void* buffer, int32_t count) {
    CSocket* socket = checkOpen();
    if (count <= 0 || !socket->isReady())
        return 0;
    int32_t received = socket->receive(buffer, count);
    if (received < 0) {
        m_end = true;
        received = 0;
    }
    m_bytesRead += received;
    return received;
}

void CSocketInStream::readExactly(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CSocketInStream::readExactly", this);
    char* bytes = static_cast<char*>(buffer);
    int32_t done = 0;
    for (;;) {
        done += readAvailable(bytes + done, count - done);
        if (done >= count)
            return;
        if (m_end)
            throw CEndOfStreamError();
        checkOpen()->waitReadable();
    }
}

int32_t CSocketInStream::read(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CSocketInStream::read", this);
    char* bytes = static_cast<char*>(buffer);
    int32_t done = 0;
    for (;;) {
        done += readAvailable(bytes + done, count - done);
        if (done >= count || m_end)
            return done;
        checkOpen()->waitReadable();
    }
}

int32_t CSocketInStream::readSome(void* buffer, int32_t count) {
    checkStreamBuffer(buffer, count, u"CSocketInStream::readSome", this);
    return readAvailable(buffer, count);
}

char* CSocketInStream::scratch() {
    if (!m_scratch)
        m_scratch = std::make_unique<char[]>(SCRATCH_SIZE);
    return m_scratch.get();
}

void CSocketInStream::skipExactly(int32_t count) {
    checkStreamCount(count, u"CSocketInStream::skipExactly", this);
    while (count > 0) {
        const int32_t piece = std::min(count, SCRATCH_SIZE);
        readExactly(scratch(), piece);
        count -= piece;
    }
}

int32_t CSocketInStream::skip(int32_t count) {
    checkStreamCount(count, u"CSocketInStream::skip", this);
    int32_t total = 0;
    while (total < count) {
        const int32_t piece = std::min(count - total, SCRATCH_SIZE);
        const int32_t got = read(scratch(), piece);
        total += got;
        if (got < piece)
            break;
    }
    return total;
}

int32_t CSocketInStream::skipSome(int32_t count) {
    checkStreamCount(count, u"CSocketInStream::skipSome", this);
    int32_t total = 0;
    while (total < count) {
        const int32_t piece = std::min(count - total, SCRATCH_SIZE);
        const int32_t got = readAvailable(scratch(), piece);
        total += got;
        if (got < piece)
            break;
    }
    return total;
}

bool CSocketInStream::isEnd() {
    return m_end;
}

} // namespace tessel::net::win32
