#include "tessel/net/win32/CTCPConnectionFactory.h"

#include "tessel/CException.h"
#include "tessel/cast.h"
#include "tessel/net/ITCPAddress.h"
#include "tessel/net/win32/CSocketError.h"
#include "tessel/net/win32/CTCPConnection.h"
#include "tessel/stringConv.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::net::win32 {

P<IConnection> CTCPConnectionFactory::tryCreateConnection(INetAddress* address, int32_t, bool) {
    ITCPAddress* tcp = queryCast<ITCPAddress>(address);
    return tcp ? connect(tcp) : nullptr;
}

P<IConnection> CTCPConnectionFactory::createConnection(INetAddress* address, int32_t, bool) {
    ITCPAddress* tcp = checkedCast<ITCPAddress>(address);
    if (!tcp)
        throwCastError(address, typeid(ITCPAddress));
    return connect(tcp);
}

P<IConnection> CTCPConnectionFactory::connect(ITCPAddress* address) {
    // A TCP address without a port (-1) names nothing to connect to.
    const int32_t port = address->getPort();
    if (port < 0 || port > 65535)
        throw CInvalidArgError(String(u"port '").append(intToString(port)).append(String(u"'")),
                               u"CTCPConnectionFactory::createConnection", this);
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
        throw CSocketError(errno);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(uint16_t(port));
    target.sin_addr.s_addr = htonl(address->getIP());
    // An interrupted non-blocking connect goes on in the background like one in progress.
    if (::connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS &&
        errno != EINTR) {
        const int code = errno;
        ::close(handle);
        throw CSocketError(code);
    }
    // From here on the socket object owns the descriptor.
    P<CSocket> socket = make<CSocket>(handle);
    return make<CTCPConnection>(socket.get());
}

} // namespace tessel::net::win32
