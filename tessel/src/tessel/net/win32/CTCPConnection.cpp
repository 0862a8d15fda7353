#include "tessel/net/win32/CTCPConnection.h"

#include "tessel/net/CTCPAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tessel::net::win32 {

namespace {

using NameCall = int (*)(int, sockaddr*, socklen_t*);

P<INetAddress> socketAddress(int handle, NameCall call) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (call(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return nullptr;
    return make<CTCPAddress>(ntohl(address.sin_addr.s_addr), int32_t(ntohs(address.sin_port)));
}

} // namespace

CTCPConnection::CTCPConnection(CSocket* socket) : CSocketConnection(socket, nullptr, nullptr) {
    m_localAddress = socketAddress(socket->getHandle(), &getsockname);
    m_remoteAddress = socketAddress(socket->getHandle(), &getpeername);
}

} // namespace tessel::net::win32
